#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct Music_Emu;
struct soxr;

// A VGM file emulated by the system's game music emulator library and rendered a block at a
// time as 44.1 kHz 16-bit stereo frames, from its sample `songStart` (the song's time 0: for
// WriteVgm's VGMs the end of the set-up's settle wait, VgmResult::songStart) to its end.
//
// The library's VGM player, measured against a second player, plays every note 1.58 cents
// sharp at 44.1 kHz and stretches the VGM's timeline by 1/2048. Both are undone here: the VGM
// the library gets has its waits scaled so that, after its stretch, every event lands on the
// sample the VGM names once the output is resampled (libsoxr) from the rate at which its
// pitch is right to 44.1 kHz.
class ChipRenderer {
public:
    // The library's pitch at 44.1 kHz over the F-number formula's, and its timeline over the
    // VGM's (libgme 0.6.3, measured on long notes and a train of onsets).
    static constexpr double kLibraryPitchRatio = 1.00091366;
    static constexpr double kLibraryTimeRatio = 1.0 + 1.0 / 2048;

    // Null and `error` when the emulator refuses the VGM.
    static std::unique_ptr<ChipRenderer> open(
        std::span<const std::uint8_t> vgm, std::string& error, std::uint32_t songStart = 0);
    ~ChipRenderer();
    ChipRenderer(const ChipRenderer&) = delete;
    ChipRenderer& operator=(const ChipRenderer&) = delete;

    // Renders up to `frames` interleaved stereo frames into `stereo`; fewer, and then zero,
    // once the song has ended. Returns the frames rendered; 0 and failed() on an emulator
    // fault. Allocates nothing.
    std::size_t render(std::int16_t* stereo, std::size_t frames);

    // Silences the FM channels whose bit is set (bit 0 = track 1 .. bit 5 = track 6).
    void setMuted(std::uint8_t mask);

    std::uint64_t framesDone() const { return m_done; }
    std::uint64_t framesTotal() const { return m_total; }
    bool finished() const { return m_done >= m_total; }
    bool failed() const { return !m_error.empty(); }
    const std::string& error() const { return m_error; }

private:
    ChipRenderer() = default;
    // Resamples the emulator's output into `stereo` until `frames` are there; false on a fault.
    bool resampled(std::int16_t* stereo, std::size_t frames);

    std::vector<std::uint8_t> m_vgm; // the emulator reads it in place while it plays
    Music_Emu* m_emu = nullptr;
    soxr* m_resampler = nullptr;
    std::vector<std::int16_t> m_input; // emulated frames not yet resampled
    std::vector<std::int16_t> m_before; // room for the frames before the song's time 0
    std::size_t m_inputAt = 0;
    std::size_t m_inputEnd = 0;
    std::uint64_t m_done = 0;
    std::uint64_t m_total = 0;
    std::uint8_t m_muted = 0;
    std::string m_error;
};
