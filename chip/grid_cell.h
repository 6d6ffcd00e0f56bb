#pragma once

#include "chip_song.h"

#include <cstdint>

// The chip cell of a grid cell code (song/cell_codes.h): a note, a key-off mark or nothing.
ChipCell ChipCellOfCode(std::int32_t code);
