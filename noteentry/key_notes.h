#pragma once

#include <cstdint>
#include <optional>

// What a key of the computer keyboard enters, by its physical place: the lower letter row
// Z S X D C V G B H N J M is C .. B of the lowest octave the piano shows, the upper row
// Q 2 W 3 E R 5 T 6 Y 7 U the octave above, and I 9 O 0 P go on into the third. "1" and the key
// left of it enter a key-off mark. Places are X11 key codes (the evdev scan code + 8), which
// stay the same whatever layout is set, so an AZERTY or a Dvorak keyboard plays the same notes.
struct KeyNote {
    bool keyOff = false;
    std::int32_t semitones = 0; // above C of the lowest octave shown, 0..28
};

std::optional<KeyNote> KeyNoteForKeyCode(std::uint32_t x11KeyCode);

// The cell code of a key's note with the piano's lowest octave at `baseOctave` (0..5):
// a note code, or the key-off mark.
std::int32_t CellCodeForKey(const KeyNote& key, std::int32_t baseOctave);
