#pragma once

#include <array>
#include <cstdint>

// One FM operator's settings, each in the range of its YM2612 register field.
struct FmOperator {
    std::uint8_t detune = 0; // 0..7
    std::uint8_t multiple = 1; // 0..15, 0 = one half
    std::uint8_t totalLevel = 0; // 0..127, attenuation in 0.75 dB steps
    std::uint8_t rateScaling = 0; // 0..3
    std::uint8_t attackRate = 31; // 0..31
    std::uint8_t firstDecayRate = 0; // 0..31
    std::uint8_t secondDecayRate = 0; // 0..31
    std::uint8_t firstDecayLevel = 0; // 0..15
    std::uint8_t releaseRate = 15; // 0..15
};

// A four-operator voice; operators in the order 1, 2, 3, 4.
struct FmPatch {
    std::uint8_t algorithm = 0; // 0..7
    std::uint8_t feedback = 0; // 0..7
    std::array<FmOperator, 4> operators {};
};

// The one voice every channel plays: a struck, piano-like tone. Algorithm 4 gives two
// pairs: operator 1 at 14 times the pitch puts a short bright strike on carrier 2, operator 3
// gives carrier 4 its body; both carriers sound the fundamental and fade like a struck
// string, faster for higher notes. No detune, so the pitch is the F-number's exactly.
inline constexpr FmPatch kDefaultPatch = {
    4,
    1,
    { {
        // detune, multiple, level, rate scaling, attack, decay 1, decay 2, level 1, release
        { 0, 14, 40, 1, 31, 14, 6, 6, 6 }, // operator 1: strike, modulates operator 2
        { 0, 1, 6, 1, 31, 11, 4, 4, 7 }, // operator 2: carrier
        { 0, 1, 30, 1, 31, 9, 4, 3, 6 }, // operator 3: body, modulates operator 4
        { 0, 1, 14, 1, 31, 11, 4, 4, 7 }, // operator 4: carrier
    } },
};
