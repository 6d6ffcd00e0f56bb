#include "sound_output.h"

#include <rtaudio/RtAudio.h>

#include <atomic>
#include <mutex>

namespace {

// 512 frames a block (11.6 ms) and four blocks queued: about 46 ms between a block handed
// over and its sound, short enough to play along, long enough not to break up under load.
constexpr std::uint32_t kBlockFrames = 512;
constexpr std::uint32_t kQueuedBlocks = 4;

// RtAudio reports failures on its stream thread through a plain function; without one it
// would throw there and end the program.
constexpr const char* kNoServer
    = "no sound server answers (PulseAudio or PipeWire's PulseAudio service)";

// RtAudio's text without the library's own names, and a refused connection said plainly.
std::string Plain(const std::string& text)
{
    if (text.find("connect") != std::string::npos)
        return kNoServer;
    const std::size_t named = text.rfind("RtApi", 0) == 0 ? text.find(": ") : std::string::npos;
    return named == std::string::npos ? text : text.substr(named + 2);
}

std::mutex g_errorMutex;
std::string g_streamError;
std::atomic<bool> g_streamFailed { false };

void OnStreamError(RtAudioError::Type type, const std::string& text)
{
    // A lost server shows only as a warning about a failed write, repeated for every block.
    const bool writeFailed = text.find("error") != std::string::npos;
    if ((type == RtAudioError::WARNING || type == RtAudioError::DEBUG_WARNING) && !writeFailed)
        return;
    const std::lock_guard lock(g_errorMutex);
    g_streamError = text.find("write error") != std::string::npos
        ? "the sound server went away (" + Plain(text) + ")"
        : Plain(text);
    g_streamFailed = true;
}

class RtSoundOutput final : public SoundOutput {
public:
    ~RtSoundOutput() override
    {
        if (m_audio == nullptr)
            return;
        try {
            if (m_audio->isStreamOpen())
                m_audio->closeStream();
        } catch (const RtAudioError&) {
        }
    }

    bool open(SampleSource& source) override
    {
        if (isOpen())
            return true;
        m_source = &source;
        try {
            m_audio = std::make_unique<RtAudio>(RtAudio::LINUX_PULSE);
            m_audio->showWarnings(false);
            if (m_audio->getDeviceCount() == 0)
                return fail(kNoServer);
            RtAudio::StreamParameters out;
            out.deviceId = m_audio->getDefaultOutputDevice();
            out.nChannels = 2;
            RtAudio::StreamOptions options;
            options.numberOfBuffers = kQueuedBlocks;
            options.streamName = "Tarnvel Ombrix Tracker";
            unsigned int frames = kBlockFrames;
            g_streamFailed = false;
            m_audio->openStream(&out, nullptr, RTAUDIO_SINT16, kOutputSampleRate, &frames,
                &RtSoundOutput::callback, this, &options, &OnStreamError);
            if (!m_audio->isStreamOpen())
                return fail(takeStreamError("the sound server refused the output stream"));
            m_blockFrames = frames;
        } catch (const RtAudioError& e) {
            return fail(Plain(e.getMessage()));
        }
        return true;
    }

    bool start() override
    {
        if (!isOpen())
            return false;
        try {
            if (!m_audio->isStreamRunning())
                m_audio->startStream();
        } catch (const RtAudioError& e) {
            m_error = Plain(e.getMessage());
            return false;
        }
        return !failed();
    }

    void stop() override
    {
        if (!isOpen())
            return;
        try {
            if (m_audio->isStreamRunning())
                m_audio->abortStream();
        } catch (const RtAudioError&) {
        }
    }

    bool isOpen() const override { return m_audio != nullptr && m_audio->isStreamOpen(); }
    bool failed() const override { return g_streamFailed; }

    std::string error() const override
    {
        if (!g_streamFailed)
            return m_error;
        const std::lock_guard lock(g_errorMutex);
        return "the sound output failed: " + g_streamError;
    }

    std::uint32_t blockFrames() const override { return m_blockFrames; }
    std::uint32_t latencyFrames() const override { return m_blockFrames * kQueuedBlocks; }

private:
    static int callback(
        void* output, void*, unsigned int frames, double, RtAudioStreamStatus, void* self)
    {
        static_cast<RtSoundOutput*>(self)->m_source->fill(
            static_cast<std::int16_t*>(output), frames);
        return 0;
    }

    bool fail(std::string why)
    {
        m_error = std::move(why);
        m_audio.reset();
        return false;
    }

    static std::string takeStreamError(const std::string& fallback)
    {
        const std::lock_guard lock(g_errorMutex);
        return g_streamError.empty() ? fallback : g_streamError;
    }

    std::unique_ptr<RtAudio> m_audio;
    SampleSource* m_source = nullptr;
    std::string m_error;
    std::uint32_t m_blockFrames = kBlockFrames;
};

} // namespace

std::unique_ptr<SoundOutput> MakeSoundOutput() { return std::make_unique<RtSoundOutput>(); }
