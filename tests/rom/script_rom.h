#pragma once

#include <cstdint>
#include <vector>

// The console program of command_script.s with its script and sounds: a ROM that sends the
// sound driver the commands of the script at their frames, running VDP DMA every frame.
struct Command {
    std::uint16_t frame;
    std::uint8_t command;
    std::uint8_t first = 0;
    std::uint8_t second = 0;
};

// The script's own commands beside the driver's.
constexpr std::uint8_t kPlayIfRefused = 0xFD; // play song `second` if `first` were refused
constexpr std::uint8_t kSoundFewestIdle = 0xFC; // the fewest idle passes as a PSG tone
constexpr std::uint8_t kSoundMostIdle = 0xFB; // the most idle passes as a PSG tone

// Empty when the program's image cannot be read.
std::vector<std::uint8_t> ScriptRom(const std::vector<Command>& script,
    const std::vector<std::vector<std::uint8_t>>& songs,
    const std::vector<std::vector<std::uint8_t>>& effects);
