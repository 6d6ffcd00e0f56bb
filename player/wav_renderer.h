#pragma once

#include "output/byte_sink.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

constexpr std::uint32_t kWavSampleRate = 44100;
constexpr std::size_t kWavHeaderSize = 44;

struct RenderResult {
    bool ok = false;
    std::string error;
    std::uint64_t frames = 0; // stereo sample frames written
};

// Called now and then while rendering with the frames done and the frames in all.
using RenderProgress = std::function<void(std::uint64_t done, std::uint64_t total)>;

// Renders a VGM written by WriteVgm through ChipRenderer into a 44.1 kHz 16-bit stereo WAV
// file: its sample 0 is the song's time 0, after the set-up's settle wait, and it holds
// exactly the song's samples (the VGM's total less that wait).
RenderResult RenderWav(
    std::span<const std::uint8_t> vgm, ByteSink& sink, const RenderProgress& progress = {});
