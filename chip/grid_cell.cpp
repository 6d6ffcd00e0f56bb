/*
 * Splits a grid cell code into the octave and semitone of a chip note, or turns it into a key-off
 * mark.
 */
#include "grid_cell.h"

#include "song/cell_codes.h"

ChipCell ChipCellOfCode(std::int32_t code)
{
    ChipCell cell;
    if (code == kCellKeyOff) {
        cell.note = CellNote::KeyOff;
    } else if (code != kCellEmpty && code != kCellEndSignal) {
        // Codes count from 1, 16 to an octave: 66 gives octave 4 and r 1.
        const std::int32_t octave = (code - 1) / 16;
        const std::int32_t r = (code - 1) % 16; // 2 * letter + sharp
        const std::int32_t semitone = SemitoneOfLetterSharp(r);
        cell.note = CellNote::Note;
        // A semitone of 12 would carry into the next octave.
        cell.octave = static_cast<std::int8_t>(octave + semitone / 12);
        cell.semitone = static_cast<std::int8_t>(semitone % 12);
    }
    return cell;
}
