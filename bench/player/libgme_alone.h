#pragma once

// The floor of the render: the emulator library alone on the VGM, as the renderer used it
// before it undid the library's pitch and time (no retiming, no resampling).
#include <gme/gme.h>

#include <cstdint>
#include <span>
#include <vector>

// Emulates up to `frames` frames of `vgm` at 44.1 kHz in blocks of `block`; the frames made,
// 0 when the library refuses the VGM.
inline std::uint64_t RenderWithLibgmeAlone(
    std::span<const std::uint8_t> vgm, std::size_t block, std::uint64_t frames)
{
    Music_Emu* emu = nullptr;
    if (gme_open_data(vgm.data(), static_cast<long>(vgm.size()), &emu, 44100) != nullptr)
        return 0;
    gme_ignore_silence(emu, 1);
    gme_set_autoload_playback_limit(emu, 0);
    gme_start_track(emu, 0);
    std::vector<short> samples(block * 2);
    std::uint64_t done = 0;
    while (done < frames) {
        const std::uint64_t count = std::min<std::uint64_t>(block, frames - done);
        if (gme_play(emu, static_cast<int>(count * 2), samples.data()) != nullptr)
            break;
        done += count;
    }
    gme_delete(emu);
    return done;
}
