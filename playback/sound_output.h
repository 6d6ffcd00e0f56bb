#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

constexpr std::uint32_t kOutputSampleRate = 44100;

// Gives the sound output its samples: called on the output's own thread, it must fill all
// `frames` interleaved 16-bit stereo frames of `stereo` (silence when it has nothing).
class SampleSource {
public:
    virtual ~SampleSource() = default;
    virtual void fill(std::int16_t* stereo, std::size_t frames) = 0;
};

// The computer's sound output. While started it pulls blocks from its source on its own
// thread; stopped, it pulls nothing and plays nothing.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Connects to the sound server; false and error() when there is none or it has no
    // output device. Never blocks for long.
    virtual bool open(SampleSource& source) = 0;
    // Begins pulling at once; what was queued before the last stop() is gone.
    virtual bool start() = 0;
    // Stops pulling and drops what is queued.
    virtual void stop() = 0;
    virtual bool isOpen() const = 0;
    // Whether the output failed while running (the sound server went away); error() says why.
    virtual bool failed() const = 0;
    virtual std::string error() const = 0;
    // The frames of one block pulled from the source.
    virtual std::uint32_t blockFrames() const = 0;
    // The frames between the one handed over and the one heard, as far as the output knows.
    virtual std::uint32_t latencyFrames() const = 0;
};

// The output through the desktop's sound server: PulseAudio, or PipeWire's PulseAudio
// service, by RtAudio. The server to use follows the usual PULSE_SERVER and PULSE_SINK.
std::unique_ptr<SoundOutput> MakeSoundOutput();
