#pragma once

#include <string>
#include <vector>

// What the command line asks for.
struct Arguments {
    enum class Command { None, Help, Version, List, Check, Vgm, Wav, Rom, Build };
    Command command = Command::None;
    std::string input;
    std::string output; // -o, --output
    bool quiet = false; // -q, --quiet: no progress bar
    bool loop = false; // --loop: the ROM starts the song again at its end
    std::string song; // --song FILE: the ROM's title and patches from a song file
    std::string error; // set when the command line is wrong; one line
};

// Parses the words after the program's name: a command, its file and the options, in any
// order; "--" ends the options.
Arguments ParseArguments(const std::vector<std::string>& words);
