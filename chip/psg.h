#pragma once

#include <cstdint>
#include <string>

// The PSG: three square-wave tone channels and a noise channel. A tone sounds at
// clock / (32 × divider), the divider 10 bits (1..1023); each channel has an attenuation of
// 0..15 in 2 dB steps, 15 being off. Bytes as the chip takes them:
//   1 cc 0 dddd   latch channel cc's tone, its divider's low 4 bits; then 00 dddddd, the high 6
//   1 cc 1 aaaa   channel cc's attenuation (cc = 3: the noise channel)
//   1 11 0 0fnn   noise: f 1 white, 0 periodic; nn the shift rate, clock / 16 divided by 32,
//                 64 or 128 (0..2), or 3: tone channel 3's rate
constexpr std::int32_t kPsgMaxDivider = 1023;
constexpr std::int32_t kPsgSilent = 15;
constexpr std::int32_t kPsgNoiseChannel = 3;

// The divider that plays a pitch (cents as in note_pitch.h) nearest, or 0 when the pitch lies
// below what the largest divider plays.
std::int32_t PsgDividerOf(double cents);

// A note's divider, or the reason the PSG cannot play it.
struct PsgNote {
    std::int32_t divider = 0; // 0 when refused
    std::string refusal;
};
PsgNote PsgNoteDivider(std::int32_t octave, std::int32_t semitone);

// The frequency a divider sounds, in Hz.
double PsgFrequency(std::int32_t divider);

// How the noise channel shifts: periodic or white, at one of three fixed rates or at tone
// channel 3's.
enum class NoiseRate : std::uint8_t { High = 0, Middle = 1, Low = 2, Tone3 = 3 };
struct NoiseMode {
    bool white = true;
    NoiseRate rate = NoiseRate::High;

    bool operator==(const NoiseMode&) const = default;
};

std::uint8_t PsgToneLatch(std::int32_t channel, std::int32_t divider);
std::uint8_t PsgToneData(std::int32_t divider);
std::uint8_t PsgAttenuationByte(std::int32_t channel, std::int32_t attenuation);
std::uint8_t PsgNoiseByte(NoiseMode mode);
