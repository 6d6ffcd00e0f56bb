#include "fm_pitch.h"

#include "player/vgm_writer.h"

#include <algorithm>
#include <cmath>

FmPitch FmPitchOf(double cents)
{
    const double note = std::floor(cents / 100.0);
    const double above = cents - note * 100.0;
    const auto n = static_cast<std::int32_t>(note);
    FmPitch pitch;
    if (n < 0)
        return { 0, kFNumbers[0] / 2 };
    pitch.block = n / 12;
    double fnumber = kFNumbers[n % 12] * std::exp2(above / 1200.0);
    // Up to block 7 an F-number above 2047 is the same pitch at half of it one block up.
    while (std::lround(fnumber) > 2047 && pitch.block < 7) {
        fnumber /= 2;
        ++pitch.block;
    }
    if (pitch.block > 7) {
        pitch.block = 7;
        fnumber = 2047;
    }
    pitch.fnumber
        = std::clamp<std::int32_t>(static_cast<std::int32_t>(std::lround(fnumber)), 1, 2047);
    return pitch;
}
