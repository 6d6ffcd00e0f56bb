#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// How a song file writes a cell: "." empty, "off" a key-off mark, a note as its letter, "#"
// for a sharp and its octave ("C3", "F#2").

// The name of a cell the piano can enter (see IsPianoCell).
std::string CellName(std::int32_t code);

// Whether the piano could have entered this cell: empty, a key-off mark, or a note of
// octave 0..7 whose sharp stands on C, D, F, G or A.
bool IsPianoCell(std::int32_t code);

struct ParsedCell {
    bool ok = false;
    std::int32_t code = 0;
    std::string error; // why the text is no cell: "H3 is not a note"
};

// The cell a name stands for; refuses anything the piano cannot enter.
ParsedCell ParseCellName(std::string_view text);
