#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Marks the loop of a VGM 1.50 file this program wrote: players go back to the command at
// sample `loopSample` (from the file's start) after its end. A wait across that sample is
// split in two so the loop begins exactly there; the header's end-of-file, GD3, loop offset and
// loop sample count follow. False, with `error`, for a file it cannot walk or a sample at or
// past its end (the file is left as it was).
bool SetVgmLoop(std::vector<std::uint8_t>& vgm, std::uint32_t loopSample, std::string& error);

// The VGM played with its loop repeated `loops` more times, as a player set to that many
// loops plays it, written out as one VGM without a loop (for a renderer that plays a file once).
// False, with `error`, for a file without a loop or one it cannot walk.
bool UnrolledVgm(const std::vector<std::uint8_t>& vgm, std::int32_t loops,
    std::vector<std::uint8_t>& out, std::string& error);
