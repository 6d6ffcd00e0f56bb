#pragma once

#include "emulator_run.h"

#include "player/music_file.h"

#include <cstdint>
#include <string>
#include <vector>

// A note of the file's timeline on one channel, from its word's step to the next event of
// its channel (or the song's end).
struct TimelineNote {
    std::int32_t track = 0; // 0..5
    std::int64_t step = 0;
    std::int64_t endStep = 0;
    double frequency = 0; // its F-number and block at the NTSC chip clock
    bool afterSilence = false; // its channel was keyed off or had not sounded
    bool endsInKeyOff = false;
};

std::vector<TimelineNote> TimelineNotes(const MusicFile& file);

struct ConsoleTiming {
    double ticksPerSecond = 0; // the player's step clock
    double onsetTolerance = 0; // seconds
    double frameSeconds = 0; // an event waits for the console's next frame
};

struct PlaybackReport {
    std::vector<std::string> faults; // one line each, empty when every note was found
    std::size_t notesChecked = 0;
    std::size_t onsetsChecked = 0;
    double length = 0; // seconds from the first onset to the end of sound
    double worstOnset = 0; // seconds
    double worstCents = 0;
};

// Finds every note of the file in the recording: the pitch of each in its span (within 1
// cent), the onset of each that follows silence (within the tolerance of the timeline,
// counted from the first note), silence after each key-off, and the end of sound where the
// song ends.
PlaybackReport CheckPlayback(
    const MusicFile& file, const EmulatorRun& run, const ConsoleTiming& timing);
