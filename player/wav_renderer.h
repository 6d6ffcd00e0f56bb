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

// Renders a VGM file through ChipRenderer into a 44.1 kHz 16-bit stereo WAV file from its
// sample `songStart` (the song's time 0; VgmResult::songStart for WriteVgm's VGMs) to the end
// its total-samples field names.
RenderResult RenderWav(std::span<const std::uint8_t> vgm, ByteSink& sink,
    const RenderProgress& progress = {}, std::uint32_t songStart = 0);
