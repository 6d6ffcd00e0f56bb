#include "wav_renderer.h"

#include "vgm_writer.h"

#include <gme/gme.h>

#include <array>
#include <limits>
#include <memory>
#include <vector>

namespace {

struct EmuDeleter {
    void operator()(Music_Emu* emu) const { gme_delete(emu); }
};

std::uint32_t Le32At(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8
        | static_cast<std::uint32_t>(bytes[at + 2]) << 16
        | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

void PutLe(std::uint8_t*& at, std::uint32_t value, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        *at++ = static_cast<std::uint8_t>(value >> (8 * i));
}

//   0 "RIFF" size-8 "WAVE"   12 "fmt " 16, PCM 1, channels 2, rate, bytes/s, align 4, 16 bits
//   36 "data" data size, then the samples, left and right interleaved, little-endian
std::array<std::uint8_t, kWavHeaderSize> WavHeader(std::uint32_t dataBytes)
{
    std::array<std::uint8_t, kWavHeaderSize> h {};
    std::uint8_t* at = h.data();
    const auto tag = [&at](const char* text) {
        for (std::size_t i = 0; i < 4; ++i)
            *at++ = static_cast<std::uint8_t>(text[i]);
    };
    tag("RIFF");
    PutLe(at, dataBytes + kWavHeaderSize - 8, 4);
    tag("WAVE");
    tag("fmt ");
    PutLe(at, 16, 4);
    PutLe(at, 1, 2);
    PutLe(at, 2, 2);
    PutLe(at, kWavSampleRate, 4);
    PutLe(at, kWavSampleRate * 4, 4);
    PutLe(at, 4, 2);
    PutLe(at, 16, 2);
    tag("data");
    PutLe(at, dataBytes, 4);
    return h;
}

} // namespace

RenderResult RenderWav(
    std::span<const std::uint8_t> vgm, ByteSink& sink, const RenderProgress& progress)
{
    RenderResult result;
    if (vgm.size() < kVgmHeaderSize || vgm[0] != 'V' || vgm[1] != 'g' || vgm[2] != 'm'
        || vgm[3] != ' ') {
        result.error = "not a VGM file";
        return result;
    }
    const std::uint64_t total = Le32At(vgm, 0x18);
    if (total * 4 > std::numeric_limits<std::uint32_t>::max() - kWavHeaderSize) {
        result.error = "the song is too long for a WAV file (more than 4 GB)";
        return result;
    }

    if (gme_vgm_type == nullptr) {
        result.error = "the game music emulator library was built without its VGM player";
        return result;
    }
    Music_Emu* raw = nullptr;
    if (const gme_err_t err
        = gme_open_data(vgm.data(), static_cast<long>(vgm.size()), &raw, kWavSampleRate)) {
        result.error = std::string("the emulator refused the VGM data: ") + err;
        return result;
    }
    const std::unique_ptr<Music_Emu, EmuDeleter> emu(raw);
    // Keep the silence before the first note and after the last: the timing is the song's.
    gme_ignore_silence(emu.get(), 1);
    gme_set_autoload_playback_limit(emu.get(), 0);
    if (const gme_err_t err = gme_start_track(emu.get(), 0)) {
        result.error = std::string("the emulator cannot start the song: ") + err;
        return result;
    }

    const auto header = WavHeader(static_cast<std::uint32_t>(total * 4));
    if (!sink.write(header)) {
        result.error = sink.error().reason;
        return result;
    }

    constexpr std::uint64_t kChunkFrames = 4096;
    std::vector<short> samples(kChunkFrames * 2);
    std::vector<std::uint8_t> out(kChunkFrames * 4);
    std::uint64_t done = 0;
    while (done < total) {
        const std::uint64_t frames = std::min(kChunkFrames, total - done);
        if (const gme_err_t err
            = gme_play(emu.get(), static_cast<int>(frames * 2), samples.data())) {
            result.error = std::string("the emulator failed while rendering: ") + err;
            return result;
        }
        std::uint8_t* at = out.data();
        for (std::size_t i = 0; i < frames * 2; ++i)
            PutLe(at, static_cast<std::uint16_t>(samples[i]), 2);
        if (!sink.write(std::span(out.data(), frames * 4))) {
            result.error = sink.error().reason;
            return result;
        }
        done += frames;
        if (progress)
            progress(done, total);
    }
    result.ok = true;
    result.frames = total;
    return result;
}
