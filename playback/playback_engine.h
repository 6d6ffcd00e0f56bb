#pragma once

#include "chip/chip_song.h"
#include "playback_song.h"
#include "playback_vgm.h"
#include "player/chip_renderer.h"
#include "sound_output.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Plays songs and single notes through the sound output: the song from any step (without
// emulating the steps before it), mute and solo of its tracks, and a note preview sounded
// over it. Commands come from one thread (the window's or the tool's); the emulator runs on
// the sound output's thread, a block at a time.
class PlaybackEngine final : private SampleSource {
public:
    // The longest a preview sounds, and the fade that ends it early when the key is let go.
    static constexpr double kPreviewSeconds = 2.0;
    static constexpr double kPreviewReleaseSeconds = 0.25;
    static constexpr std::uint32_t kPreviewFadeFrames = 441; // 10 ms

    explicit PlaybackEngine(std::unique_ptr<SoundOutput> output = MakeSoundOutput());
    ~PlaybackEngine() override;
    PlaybackEngine(const PlaybackEngine&) = delete;
    PlaybackEngine& operator=(const PlaybackEngine&) = delete;

    // Plays `song` from its file step `fromStep` (0 = the top), replacing what plays. False
    // and error() when there is no sound output or the song cannot be emulated.
    bool play(const PlaybackSong& song, std::int64_t fromStep, const SongPatches& patches);
    // Plays a song of the whole chip (PSG, samples, volumes, effects) from its step `fromStep`,
    // through the chip's sequencer; its steps are the grid's. As play() otherwise.
    bool playChip(const ChipSong& song, std::int64_t fromStep);
    // Silences the song at once (a preview too).
    void stop();

    // Sounds one note on `track` (1..6) with `patch` until endPreview(), at most
    // kPreviewSeconds; a new preview replaces the old one. Mute does not silence it.
    bool preview(
        std::int32_t track, std::int32_t octave, std::int32_t semitone, const FmPatch& patch);
    void endPreview();
    bool isPreviewing() const { return m_previewActive; }

    // Call now and then (a timer does): lets the sound output rest once nothing sounds.
    void update();

    // Whether the song is still being heard (until its last sample has left the speakers).
    bool isPlaying() const;
    // The grid step being heard now, or -1 when no song plays.
    std::int64_t playingStep() const;
    // Seconds of the played part heard so far, and its length.
    double heardSeconds() const;
    double totalSeconds() const;

    // Mute and solo of tracks 1..6 act at once, also while playing.
    void setMuted(std::int32_t track, bool muted);
    bool isMuted(std::int32_t track) const;
    // Solo: only `track` sounds; a second solo of the only sounding track unmutes all.
    void solo(std::int32_t track);
    std::uint8_t mutedMask() const { return m_muted; }

    // Why the last command failed, or why the sound output stopped.
    std::string error() const;
    bool outputFailed() const { return m_output->isOpen() && m_output->failed(); }
    std::uint32_t latencyFrames() const { return m_output->latencyFrames(); }

    // When the first block of the last play() or preview() was handed to the sound output
    // (for measurements); the epoch until then.
    std::chrono::steady_clock::time_point firstBlockHanded() const;

private:
    void fill(std::int16_t* stereo, std::size_t frames) override;
    bool ensureOutput();
    bool startSong(std::unique_ptr<ChipRenderer> renderer, std::int64_t firstGridStep,
        std::int64_t fromStep, std::int64_t endStep, std::int32_t framesPerStep);
    // Stops the output when nothing is heard, so that the next block goes out at once.
    void restartOutputIfIdle();
    bool songSounding() const;

    std::unique_ptr<SoundOutput> m_output;
    std::string m_error;

    // Shared with the output's thread, under m_mutex.
    mutable std::mutex m_mutex;
    std::unique_ptr<ChipRenderer> m_song;
    std::unique_ptr<ChipRenderer> m_preview;
    bool m_previewFading = false;
    std::uint32_t m_previewFade = 0; // frames left of the fade
    bool m_fresh = false; // the next block is the first of a play() or preview()
    std::vector<std::int16_t> m_mix;

    std::atomic<std::uint8_t> m_muted { 0 };
    std::atomic<std::uint64_t> m_handed { 0 }; // frames handed since play()
    std::atomic<std::uint64_t> m_songFrames { 0 };
    std::atomic<bool> m_songActive { false };
    std::atomic<bool> m_previewActive { false };
    std::atomic<std::int64_t> m_firstBlockNs { 0 };

    // The song playing, set by play() only.
    std::int64_t m_firstGridStep = 0;
    std::int64_t m_fromStep = 0;
    std::int64_t m_endStep = 0;
    std::uint64_t m_framesPerStep = 1;
};
