// The window program's command line: tarnvel-ombrix-tracker [--composer] [SONGFILE].
#pragma once

#include "songfile/song_file.h" // kSongFileExtension

#include <string>
#include <vector>

// How the window program starts. A song file implies composer mode.
struct StartOptions {
    bool composer = false;
    std::string songFile;
};

// What the command line asks for: start the window, print a text and exit, or refuse.
struct CommandLine {
    enum class Action { Start, Help, Version, Wrong };
    Action action = Action::Start;
    StartOptions options;
    std::string message; // for Wrong: the one line for standard error, without its line break
};

inline constexpr int kExitWrongCommandLine = 2;
inline constexpr const char* kProgramName = "tarnvel-ombrix-tracker";

// Reads the arguments after the program's name. Only the words decide; files are not touched.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The reason the song file cannot be opened for reading ("No such file or directory", "is a
// folder"), or an empty text when it can.
std::string SongFileProblem(const std::string& path);

// Parses and, for a song file, checks that it can be read: the whole decision before a window.
CommandLine ReadCommandLine(const std::vector<std::string>& arguments);

std::string UsageText();
std::string VersionText();
