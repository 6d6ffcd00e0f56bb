/*
 * Turns songs and single notes into VGM data, opens a ChipRenderer on each and mixes the two in
 * fill(), which the sound output calls on its own thread. Commands build the new renderer first,
 * then swap it in under m_mutex, so the lock is held briefly and a song that cannot be opened
 * leaves the old one playing. fill() reports back through atomics: m_handed counts the frames
 * given out, and the position and end of the song are worked out from it less the output's
 * latency.
 */
#include "playback_engine.h"

#include "song_slice.h"

#include "chip/sequencer.h"
#include "player/timeline_vgm.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

std::int16_t Saturated(std::int32_t value)
{
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(
        value, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

std::unique_ptr<ChipRenderer> OpenVgm(const VgmResult& vgm, std::string& error)
{
    if (!vgm.ok) {
        error = vgm.error;
        return nullptr;
    }
    return ChipRenderer::open(vgm.bytes, error, vgm.songStart);
}

} // namespace

PlaybackEngine::PlaybackEngine(std::unique_ptr<SoundOutput> output)
    : m_output(std::move(output))
{
    m_mix.reserve(16384); // more than a block, so that the output's thread never allocates
}

PlaybackEngine::~PlaybackEngine()
{
    // The output's thread may be inside fill() even after stop(): closing the output waits
    // for it, and only then may the emulators go.
    m_output->stop();
    // Must be done by hand: m_output is declared first, so by default it would be destroyed last,
    // after the mutex and renderers that fill() uses.
    m_output.reset();
}

bool PlaybackEngine::ensureOutput()
{
    if (m_output->isOpen() && !m_output->failed())
        return true;
    if (m_output->isOpen()) { // failed while running: connect anew
        m_output = MakeSoundOutput();
    }
    if (!m_output->open(*this)) {
        m_error = m_output->error();
        return false;
    }
    return true;
}

bool PlaybackEngine::play(
    const PlaybackSong& song, std::int64_t fromStep, const SongPatches& patches)
{
    m_error.clear();
    // A start at totalSteps itself is allowed, and leaves an empty remainder to play.
    fromStep = std::clamp<std::int64_t>(fromStep, 0, song.file.totalSteps);
    const MusicFile slice = SliceFromStep(song.file, fromStep);
    return startSong(OpenVgm(PlaybackVgm(slice, patches), m_error), song.firstGridStep, fromStep,
        song.file.totalSteps, song.file.header.framesPerStep());
}

bool PlaybackEngine::playChip(const ChipSong& song, std::int64_t fromStep)
{
    m_error.clear();
    fromStep = std::clamp<std::int64_t>(fromStep, 0, song.steps);
    const ChipBuild build = SequenceSong(song, static_cast<std::int32_t>(fromStep));
    return startSong(OpenVgm(WriteTimelineVgm(build.timeline), m_error), 0, fromStep, song.steps,
        std::clamp(song.ticksPerStep, 1, 64));
}

// Common end of play() and playChip(). A null renderer means that the caller has already put the
// reason in m_error. Failing before the swap leaves the current song alone; failing to start the
// output afterwards silences everything.
bool PlaybackEngine::startSong(std::unique_ptr<ChipRenderer> renderer, std::int64_t firstGridStep,
    std::int64_t fromStep, std::int64_t endStep, std::int32_t framesPerStep)
{
    if (renderer == nullptr || !ensureOutput())
        return false;
    renderer->setMuted(m_muted);

    // Drop what is queued, so that the song's first block is the next one heard.
    m_output->stop();
    {
        const std::lock_guard lock(m_mutex);
        // After the swap `renderer` holds the old song, which is therefore destroyed outside the
        // lock.
        std::swap(m_song, renderer);
        m_fresh = true;
        m_handed = 0;
        m_songFrames = m_song->framesTotal();
        m_songActive = true;
        m_firstBlockNs = 0;
        m_firstGridStep = firstGridStep;
        m_fromStep = fromStep;
        m_endStep = endStep;
        m_framesPerStep = static_cast<std::uint64_t>(framesPerStep) * kSamplesPerFrame;
    }
    if (!m_output->start()) {
        m_error = m_output->error();
        stop();
        return false;
    }
    return true; // the old renderer goes here, off the output's thread
}

void PlaybackEngine::stop()
{
    m_output->stop();
    // Declared before the lock, so they are destroyed after it is released, and the emulators are
    // deleted without holding up fill().
    std::unique_ptr<ChipRenderer> song;
    std::unique_ptr<ChipRenderer> preview;
    const std::lock_guard lock(m_mutex);
    std::swap(m_song, song);
    std::swap(m_preview, preview);
    m_songActive = false;
    m_previewActive = false;
}

bool PlaybackEngine::preview(
    std::int32_t track, std::int32_t octave, std::int32_t semitone, const FmPatch& patch)
{
    m_error.clear();
    if (track < 1 || track > 6 || semitone < 0 || semitone > 11) {
        m_error = "no such note";
        return false;
    }
    std::unique_ptr<ChipRenderer> renderer
        = OpenVgm(NoteVgm(track, octave, semitone, patch, kPreviewSeconds - kPreviewReleaseSeconds,
                      kPreviewReleaseSeconds),
            m_error);
    if (renderer == nullptr || !ensureOutput())
        return false;
    // Over a sounding song the output keeps running, since stopping it would drop queued song
    // blocks. Otherwise it is stopped first, so that the note does not wait behind what is still
    // queued.
    const bool mixIn = songSounding();
    if (!mixIn)
        m_output->stop();
    {
        const std::lock_guard lock(m_mutex);
        std::swap(m_preview, renderer);
        m_previewFading = false;
        m_previewActive = true;
        if (!mixIn) {
            m_fresh = true;
            m_firstBlockNs = 0;
        }
    }
    if (!m_output->start()) {
        m_error = m_output->error();
        stop();
        return false;
    }
    return true;
}

void PlaybackEngine::endPreview()
{
    const std::lock_guard lock(m_mutex);
    // A second call during the fade must not set the counter back, or the note would swell again.
    if (m_preview != nullptr && !m_previewFading) {
        m_previewFading = true;
        m_previewFade = kPreviewFadeFrames;
    }
}

void PlaybackEngine::update()
{
    if (m_output->isOpen() && (m_output->failed() || (!songSounding() && !m_previewActive)))
        stop();
}

bool PlaybackEngine::songSounding() const
{
    // m_handed goes on counting through the silence after the song, which lets this turn false
    // once the queue has played out. With 44100 song frames and a latency of 2000, the song sounds
    // until 46100 frames are handed over.
    return m_songActive && m_handed < m_songFrames + m_output->latencyFrames();
}

bool PlaybackEngine::isPlaying() const { return songSounding() && !outputFailed(); }

std::int64_t PlaybackEngine::playingStep() const
{
    if (!isPlaying())
        return -1;
    const std::uint64_t handed = m_handed;
    const std::uint64_t latency = m_output->latencyFrames();
    // Early on less may have been handed over than the latency, and the unsigned difference would
    // wrap. With 12000 handed, a latency of 2000 and 4000 frames to a step, 10000 are heard, which
    // is two whole steps past m_fromStep.
    const std::uint64_t heard = handed > latency ? handed - latency : 0;
    // Sound can run on past the last step, so the position is held at that step.
    const std::int64_t step = std::min<std::int64_t>(
        m_fromStep + static_cast<std::int64_t>(heard / m_framesPerStep), m_endStep - 1);
    return std::max<std::int64_t>(step, 0) + m_firstGridStep;
}

double PlaybackEngine::heardSeconds() const
{
    if (!m_songActive)
        return 0;
    const std::uint64_t handed = m_handed;
    const std::uint64_t latency = m_output->latencyFrames();
    // Held to the song's length because m_handed keeps growing after the end.
    const std::uint64_t heard
        = std::min<std::uint64_t>(handed > latency ? handed - latency : 0, m_songFrames);
    return static_cast<double>(heard) / kOutputSampleRate;
}

double PlaybackEngine::totalSeconds() const
{
    return m_songActive ? static_cast<double>(m_songFrames) / kOutputSampleRate : 0;
}

void PlaybackEngine::setMuted(std::int32_t track, bool muted)
{
    if (track < 1 || track > 6)
        return;
    const auto bit = static_cast<std::uint8_t>(1 << (track - 1));
    // A separate read and write, which is enough because only the command thread changes the mask;
    // fill() just reads it and applies it from its next block.
    m_muted = static_cast<std::uint8_t>(muted ? m_muted | bit : m_muted & ~bit);
}

bool PlaybackEngine::isMuted(std::int32_t track) const
{
    return track >= 1 && track <= 6 && ((m_muted >> (track - 1)) & 1) != 0;
}

void PlaybackEngine::solo(std::int32_t track)
{
    if (track < 1 || track > 6)
        return;
    // For track 2 this is 0x3F without 0x02, or 0x3D. Finding exactly that mask in place means the
    // track is already solo, so all are unmuted.
    const auto others = static_cast<std::uint8_t>(0x3F & ~(1 << (track - 1)));
    m_muted = m_muted == others ? 0 : others;
}

std::string PlaybackEngine::error() const
{
    if (outputFailed())
        return m_output->error();
    return m_error;
}

std::chrono::steady_clock::time_point PlaybackEngine::firstBlockHanded() const
{
    return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(m_firstBlockNs.load()));
}

void PlaybackEngine::fill(std::int16_t* stereo, std::size_t frames)
{
    // Silence first: render() writes only the frames the song still has, and the preview is added
    // onto whatever stands here.
    std::memset(stereo, 0, frames * 2 * sizeof(std::int16_t));
    const std::lock_guard lock(m_mutex);
    if (m_song != nullptr) {
        m_song->setMuted(m_muted);
        m_song->render(stereo, frames);
        // Counts the whole block, not the frames rendered; songSounding() relies on this to see
        // the song end.
        m_handed += frames;
    }
    if (m_preview != nullptr && m_previewActive) {
        // The reserve made in the constructor covers blocks of up to 8192 stereo frames.
        m_mix.resize(frames * 2);
        const std::size_t rendered = m_preview->render(m_mix.data(), frames);
        std::size_t i = 0;
        for (; i < rendered; ++i) {
            std::int32_t gain = 256;
            if (m_previewFading) {
                if (m_previewFade == 0)
                    break;
                // Falls in a line from 256 (full volume): with 441 frames left the gain is 256,
                // with 220 it is 127, with 1 it is 0.
                gain = static_cast<std::int32_t>(256 * m_previewFade / kPreviewFadeFrames);
                --m_previewFade;
            }
            // Summed in 32 bits and then clipped, so 30000 + 10000 gives 32767 rather than
            // wrapping to a negative sample.
            for (std::size_t c = 0; c < 2; ++c)
                stereo[2 * i + c] = Saturated(stereo[2 * i + c] + m_mix[2 * i + c] * gain / 256);
        }
        // Only the flag is cleared. The renderer stays until a command replaces or drops it, so no
        // emulator is deleted on the output's thread.
        if (i < frames) // ended, or faded out
            m_previewActive = false;
    }
    if (m_fresh) {
        m_fresh = false;
        m_firstBlockNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::steady_clock::now().time_since_epoch())
                             .count();
    }
}
