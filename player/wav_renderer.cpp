/*
 * RenderWav plays a VGM through a ChipRenderer and streams the result to a ByteSink, so the whole
 * song is never held in memory. The header goes out first, with its sizes worked out from the
 * renderer's frame total, and the samples follow in chunks.
 */
#include "wav_renderer.h"

#include "chip_renderer.h"

#include <array>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Moves the caller's pointer past the bytes written, so successive calls lay fields end to end.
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

RenderResult RenderWav(std::span<const std::uint8_t> vgm, ByteSink& sink,
    const RenderProgress& progress, std::uint32_t songStart)
{
    RenderResult result;
    std::unique_ptr<ChipRenderer> chip = ChipRenderer::open(vgm, result.error, songStart);
    if (chip == nullptr)
        return result;
    const std::uint64_t total = chip->framesTotal();
    // A frame is 4 bytes, two 16-bit samples. Data and header together must fit the 32-bit size
    // fields.
    if (total * 4 > std::numeric_limits<std::uint32_t>::max() - kWavHeaderSize) {
        result.error = "the song is too long for a WAV file (more than 4 GB)";
        return result;
    }

    const auto header = WavHeader(static_cast<std::uint32_t>(total * 4));
    if (!sink.write(header)) {
        result.error = sink.error().reason;
        return result;
    }

    constexpr std::uint64_t kChunkFrames = 4096;
    std::vector<std::int16_t> samples(kChunkFrames * 2);
    std::vector<std::uint8_t> out(kChunkFrames * 4);
    std::uint64_t done = 0;
    while (done < total) {
        const std::size_t frames = chip->render(samples.data(), kChunkFrames);
        // The header has already promised `total` frames, so stopping short is a failure; without
        // this exit the loop would not advance.
        if (frames == 0) {
            result.error = chip->error();
            return result;
        }
        std::uint8_t* at = out.data();
        // The cast keeps the two's complement bits: -2 becomes 0xFFFE and is stored as FE FF.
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
    // Set only after the last chunk; on an earlier failure the sink may already hold part of the
    // file.
    result.ok = true;
    result.frames = total;
    return result;
}
