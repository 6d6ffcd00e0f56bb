#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Music_Emu;

// A VGM file emulated by the system's game music emulator library, rendered a block at a
// time as 44.1 kHz 16-bit stereo frames, for exactly the VGM's total samples.
class ChipRenderer {
public:
    // Takes the VGM's bytes (the emulator reads them in place while it plays); null and
    // `error` when the emulator refuses them.
    static std::unique_ptr<ChipRenderer> open(std::vector<std::uint8_t> vgm, std::string& error);
    ~ChipRenderer();
    ChipRenderer(const ChipRenderer&) = delete;
    ChipRenderer& operator=(const ChipRenderer&) = delete;

    // Renders up to `frames` interleaved stereo frames into `stereo`; fewer, and then zero,
    // once the song has ended. Returns the frames rendered.
    std::size_t render(std::int16_t* stereo, std::size_t frames);

    // Silences the FM channels whose bit is set (bit 0 = track 1 .. bit 5 = track 6).
    void setMuted(std::uint8_t mask);

    std::uint64_t framesDone() const { return m_done; }
    std::uint64_t framesTotal() const { return m_total; }
    bool finished() const { return m_done >= m_total; }

private:
    ChipRenderer() = default;

    std::vector<std::uint8_t> m_vgm;
    Music_Emu* m_emu = nullptr;
    std::uint64_t m_done = 0;
    std::uint64_t m_total = 0;
    std::uint8_t m_muted = 0;
};
