#pragma once

#include <cstdint>

// The piano's lowest and highest octaves: cells hold octaves 0..7.
constexpr std::int32_t kLowestOctave = 0;
constexpr std::int32_t kHighestOctave = 7;

// The note code of the semitone `semitones` above C of octave 0; an octave outside 0..7 is
// clamped into it, keeping the note's name (a MIDI keyboard's lowest and highest keys still
// enter a C or a B the piano can show).
std::int32_t CellCodeForSemitone(std::int32_t semitones);

// The note code of a MIDI note number 0..127, 60 being C of octave 4 (the octave of A 440).
std::int32_t CellCodeForMidiNote(std::int32_t midiNote);
