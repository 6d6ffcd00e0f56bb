#pragma once

#include <cstdint>

// Where the YM2612 plays a pitch: block (the octave) and the 11-bit F-number.
struct FmPitch {
    std::int32_t block = 0;
    std::int32_t fnumber = 0;

    bool operator==(const FmPitch&) const = default;
};

// The pitch at `cents` (as in note_pitch.h): a note's own pitch is the F-number of its
// semitone at block = octave, exactly as the music data file is played; a pitch between
// notes lies that many cents above the note below it. Held to the chip's range.
FmPitch FmPitchOf(double cents);
