#include "key_notes.h"

#include "midi_notes.h"
#include "song/cell_codes.h"

#include <array>

namespace {

// evdev scan codes (linux/input-event-codes.h); X11 adds 8.
constexpr std::uint32_t kX11Offset = 8;

struct Place {
    std::uint32_t scanCode;
    std::int32_t semitones; // -1: key-off
};

constexpr std::array<Place, 31> kPlaces { {
    // Lower letter row and the row above it: the lowest octave shown.
    { 44, 0 }, // Z  C
    { 31, 1 }, // S  C#
    { 45, 2 }, // X  D
    { 32, 3 }, // D  D#
    { 46, 4 }, // C  E
    { 47, 5 }, // V  F
    { 34, 6 }, // G  F#
    { 48, 7 }, // B  G
    { 35, 8 }, // H  G#
    { 49, 9 }, // N  A
    { 36, 10 }, // J  A#
    { 50, 11 }, // M  B
    // Upper letter row and the digits above it: the next octave, and on into the third.
    { 16, 12 }, // Q  C
    { 3, 13 }, // 2  C#
    { 17, 14 }, // W  D
    { 4, 15 }, // 3  D#
    { 18, 16 }, // E  E
    { 19, 17 }, // R  F
    { 6, 18 }, // 5  F#
    { 20, 19 }, // T  G
    { 7, 20 }, // 6  G#
    { 21, 21 }, // Y  A
    { 8, 22 }, // 7  A#
    { 22, 23 }, // U  B
    { 23, 24 }, // I  C
    { 10, 25 }, // 9  C#
    { 24, 26 }, // O  D
    { 11, 27 }, // 0  D#
    { 25, 28 }, // P  E
    // Key-off.
    { 2, -1 }, // 1
    { 41, -1 }, // the key left of 1
} };

} // namespace

std::optional<KeyNote> KeyNoteForKeyCode(std::uint32_t x11KeyCode)
{
    for (const Place& place : kPlaces) {
        if (place.scanCode + kX11Offset != x11KeyCode)
            continue;
        if (place.semitones < 0)
            return KeyNote { true, 0 };
        return KeyNote { false, place.semitones };
    }
    return std::nullopt;
}

std::int32_t CellCodeForKey(const KeyNote& key, std::int32_t baseOctave)
{
    if (key.keyOff)
        return kCellKeyOff;
    return CellCodeForSemitone(12 * baseOctave + key.semitones);
}
