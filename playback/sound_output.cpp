#include "sound_output.h"

#include <rtaudio/RtAudio.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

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

// How long stopping waits for the sound server before it gives the stream up. A server that
// answers takes a few milliseconds; a hung one (stopped, or stuck) would hold the caller for as
// long as it hangs, since the library waits for it.
constexpr std::chrono::milliseconds kGiveUpAfter { 300 };

// What the stream's thread calls: the source, until the stream is given up. Shared with the
// thread that finishes off a stream given up, which may call it long after the output has gone.
struct StreamFeed {
    std::mutex mutex;
    SampleSource* source = nullptr;
};

// Runs `work` on a thread of its own and waits for it for at most kGiveUpAfter; whether it
// finished. Work that did not finish goes on alone, holding what it captured, until it can end.
bool RunWithin(std::function<void()> work)
{
    struct Done {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
    };
    const auto done = std::make_shared<Done>();
    std::thread([done, work = std::move(work)] {
        work();
        const std::lock_guard lock(done->mutex);
        done->done = true;
        done->finished.notify_all();
    }).detach();
    std::unique_lock lock(done->mutex);
    return done->finished.wait_for(lock, kGiveUpAfter, [&] { return done->done; });
}

class RtSoundOutput final : public SoundOutput {
public:
    ~RtSoundOutput() override
    {
        if (m_audio == nullptr)
            return;
        std::shared_ptr<RtAudio> audio = std::move(m_audio);
        // The stream's thread may call in until it is closed: the feed lives as long.
        if (!RunWithin([audio, feed = m_feed] { CloseQuietly(*audio); }))
            giveUp();
    }

    bool open(SampleSource& source) override
    {
        if (isOpen())
            return true;
        m_feed = std::make_shared<StreamFeed>();
        m_feed->source = &source;
        try {
            m_audio = std::make_shared<RtAudio>(RtAudio::LINUX_PULSE);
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
                &RtSoundOutput::callback, m_feed.get(), &options, &OnStreamError);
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

    // Returns at once even when the server hangs: the stream is then given up (it ends on its
    // own thread once the server answers) and the next start connects anew.
    void stop() override
    {
        if (!isOpen() || !m_audio->isStreamRunning())
            return;
        const std::shared_ptr<RtAudio> audio = m_audio;
        const std::shared_ptr<StreamFeed> feed = m_feed;
        const bool stopped = RunWithin([audio, feed] {
            try {
                audio->abortStream();
            } catch (const RtAudioError&) {
            }
            // Given up meanwhile: nobody will start it again.
            bool givenUp = false;
            {
                const std::lock_guard lock(feed->mutex);
                givenUp = feed->source == nullptr;
            }
            if (givenUp)
                CloseQuietly(*audio);
        });
        if (!stopped) {
            m_audio.reset();
            giveUp();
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
        void* output, void*, unsigned int frames, double, RtAudioStreamStatus, void* data)
    {
        auto* feed = static_cast<StreamFeed*>(data);
        const std::lock_guard lock(feed->mutex);
        if (feed->source == nullptr) { // given up: silence until the stream is closed
            std::fill_n(static_cast<std::int16_t*>(output), std::size_t { frames } * 2, 0);
            return 0;
        }
        feed->source->fill(static_cast<std::int16_t*>(output), frames);
        return 0;
    }

    static void CloseQuietly(RtAudio& audio)
    {
        try {
            if (audio.isStreamOpen())
                audio.closeStream();
        } catch (const RtAudioError&) {
        }
    }

    // The source is no longer called, whatever the stream's thread does later.
    void giveUp()
    {
        if (!m_feed)
            return;
        const std::lock_guard lock(m_feed->mutex);
        m_feed->source = nullptr;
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

    std::shared_ptr<RtAudio> m_audio;
    std::shared_ptr<StreamFeed> m_feed;
    std::string m_error;
    std::uint32_t m_blockFrames = kBlockFrames;
};

} // namespace

std::unique_ptr<SoundOutput> MakeSoundOutput() { return std::make_unique<RtSoundOutput>(); }
