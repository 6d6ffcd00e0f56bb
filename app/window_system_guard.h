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
class WindowSystemGuard {
public:
    WindowSystemGuard();
    ~WindowSystemGuard();
    WindowSystemGuard(const WindowSystemGuard&) = delete;
    WindowSystemGuard& operator=(const WindowSystemGuard&) = delete;
};
