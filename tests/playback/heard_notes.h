#pragma once

#include <span>
#include <vector>

// The notes of a song found in a recording of it: each at its pitch and on its step.

constexpr double kRate = 44100;

struct Note {
    int octave;
    int letter; // 0..6 = C D E F G A B
    int sharp;
};

// The pitch the chip makes of a note: its F-number at block = octave.
double PitchOf(const Note& n);

// C major from C4 to C5, one note a step.
extern const std::vector<Note> kScale;

// `seconds` of `samples` from `from` seconds on (shorter at the end, empty past it).
std::span<const double> Part(const std::vector<double>& samples, double from, double seconds);

// Checks (QVERIFY) that each note is heard at its pitch (the median within 0.1 cent, every one
// within 10, which a glitch of a loaded server may need) and at its step's
// time after the first note's onset (within 30 ms), one note a step of `secondsPerStep`.
void VerifyNotes(
    const std::vector<double>& recording, const std::vector<Note>& notes, double secondsPerStep);
