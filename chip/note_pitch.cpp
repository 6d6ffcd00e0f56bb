#include "note_pitch.h"

#include <cmath>

double CentsFrequency(double cents) { return 440.0 * std::exp2((cents - kCentsOfA4) / 1200.0); }

std::string NoteName(std::int32_t octave, std::int32_t semitone)
{
    static const char* const kNames[12]
        = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    return kNames[((semitone % 12) + 12) % 12] + std::to_string(octave);
}
