#include "midi_notes.h"

#include "song/cell_codes.h"

#include <algorithm>
#include <array>

namespace {

struct Name {
    std::int32_t letter;
    std::int32_t sharp;
};

// The twelve semitones as letter index (C D E F G A B = 0..6) and sharp flag.
constexpr std::array<Name, 12> kNames { {
    { 0, 0 },
    { 0, 1 },
    { 1, 0 },
    { 1, 1 },
    { 2, 0 },
    { 3, 0 },
    { 3, 1 },
    { 4, 0 },
    { 4, 1 },
    { 5, 0 },
    { 5, 1 },
    { 6, 0 },
} };

// Floor division and its remainder, so negative semitones land in the octave below.
constexpr std::int32_t FloorDiv(std::int32_t a, std::int32_t b)
{
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

} // namespace

std::int32_t CellCodeForSemitone(std::int32_t semitones)
{
    const std::int32_t octave = FloorDiv(semitones, 12);
    const Name name = kNames[static_cast<std::size_t>(semitones - 12 * octave)];
    return EncodeNote(std::clamp(octave, kLowestOctave, kHighestOctave), name.letter, name.sharp);
}

std::int32_t CellCodeForMidiNote(std::int32_t midiNote)
{
    return CellCodeForSemitone(midiNote - 12);
}
