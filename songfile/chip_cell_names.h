#pragma once

#include "chip/chip_song.h"

#include <cstdint>
#include <string>
#include <string_view>

// How a version 2 song file writes a cell: its note as cell_names.h names it, then what else
// it holds, each part only when there: "v" and the volume, "x" and the effect's three
// characters (chip/effect.h), "n" and the noise mode ("p" periodic or "w" white, and the rate
// 0..3, 3 following PSG 3). "C3v20x047", ".x120", "A4v8nw3". Values as chip/cell_values.h
// keeps them.
std::string ChipCellName(
    std::int32_t code, std::int32_t volume, std::int32_t effect, std::int32_t noise);

struct ParsedChipCell {
    bool ok = false;
    std::int32_t code = 0;
    std::int32_t volume = 0;
    std::int32_t effect = 0;
    std::int32_t noise = 0;
    std::string error;
};

// The cell a name stands for on a track of `kind`; refuses what the track cannot hold (a
// volume beyond its range, a noise mode off the noise track, a note below the PSG's range).
ParsedChipCell ParseChipCellName(std::string_view text, TrackKind kind);
