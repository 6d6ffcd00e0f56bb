#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

enum class Emulator {
    // One WAV per FM channel (mono, 16 bits, one sample per chip sample: the chip's clock /
    // 144, 53267 Hz on NTSC, 52781 Hz on PAL).
    BlastEm,
    // The console's stereo mix at 48 kHz (47562 Hz of a PAL console's time, as it records PAL
    // at the NTSC chip's rate): every channel of the run holds the mix.
    Mednafen,
};

// A ROM running in an emulator with no screen and no sound card, its sound recorded. Several
// runs can go on at once.
class EmulatorRun {
public:
    // 'U' runs an NTSC console, 'E' a PAL one; `seconds` of sound are recorded.
    EmulatorRun(const std::vector<std::uint8_t>& rom, char region, double seconds,
        Emulator emulator = Emulator::BlastEm);
    ~EmulatorRun();
    EmulatorRun(const EmulatorRun&) = delete;
    EmulatorRun& operator=(const EmulatorRun&) = delete;

    // Whether the recording is complete; kills the emulator and reads the channels then.
    bool poll();
    // Waits until complete or `timeoutSeconds` passed; false and error() when it failed.
    bool wait(double timeoutSeconds);

    const std::string& error() const { return m_error; }
    double sampleRate() const { return m_sampleRate; }
    // FM channels 1..6 as numbers in -1..1, all of the same length.
    const std::array<std::vector<double>, 6>& channels() const { return m_channels; }

private:
    void startBlastEm(char region);
    void startMednafen(char region);
    std::string recording() const;
    void stop();
    void readChannels();
    void readMix();

    Emulator m_emulator;
    std::string m_folder;
    std::size_t m_wantedBytes = 0;
    pid_t m_pid = -1;
    int m_terminal = -1;
    bool m_done = false;
    std::string m_error;
    double m_sampleRate = 53267;
    std::array<std::vector<double>, 6> m_channels;
};
