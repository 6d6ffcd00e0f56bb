// Turns the window system's failure to start into one line on standard error and status 1.
#pragma once

#include <string>

inline constexpr int kExitNoDisplay = 1;

// The line for a window system that could not be started, naming the display the program
// tried: DISPLAY for X (the default), the platform's name otherwise.
std::string NoDisplayMessage(const char* platform, const char* display);

// While one lives, Qt's messages are held back; should the window system fail to start (Qt's
// fatal "no Qt platform plugin could be initialized"), the held messages are dropped, the one
// line is written and the program exits with status 1. On destruction the held messages go on
// to Qt's handler as they would have.
//
// A start that is refused anyway when there is no window to show the refusal in (a song file
// that cannot be read, whose reason a box would show) passes its own line and status: they
// take the place of the display's.
class WindowSystemGuard {
public:
    WindowSystemGuard();
    WindowSystemGuard(std::string refusal, int status);
    ~WindowSystemGuard();
    WindowSystemGuard(const WindowSystemGuard&) = delete;
    WindowSystemGuard& operator=(const WindowSystemGuard&) = delete;
};
