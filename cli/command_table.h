#pragma once

#include "arguments.h"

#include <cstdio>
#include <string_view>

// What a command does with -o.
enum class OutputUse {
    None, // writes no file: -o is refused
    Required, // writes the file -o names, which must be given
    Optional, // writes the file -o names when given, else prints to standard output
    OutputBin, // writes the file -o names, output.bin in the current folder when none is given
};

// One line per command of ombrix-music: a new command is a line in the table (commands.cpp)
// and its Run function. Everything the line says (the word, what FILE is, -o) is checked by
// the command line before the command runs; an output that is the input is refused there too.
struct ToolCommand {
    std::string_view word;
    Arguments::Command command;
    std::string_view fileKind; // "a music data file": for "vgm needs a music data file"
    OutputUse output;
    int (*run)(const Arguments& a, std::FILE* out, std::FILE* err);
};

// The table's line for `word`, or nullptr.
const ToolCommand* FindCommand(std::string_view word);
