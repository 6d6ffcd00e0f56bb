#pragma once

#include "song_chip.h"

#include "patch/fm_patch.h"
#include "song/module1.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Everything a song file holds: the three settings as their fields' texts, the grid, the
// output file's name, each track's patch (read from its text once, when the file is read),
// the facts of other subsystems (kept as their lines' texts) and the view.
struct SongDocument {
    std::string intro = "0";
    std::string breaks = "4";
    std::string tempo = "5"; // exactly as typed, even before the Tempo rule has run
    std::int32_t length = 1;
    // Step-major like Module1::Song: the six cells of a step side by side.
    std::vector<std::int32_t> cells = std::vector<std::int32_t>(Module1::kTracks, 0);
    std::string outputFile; // empty: none chosen
    SongPatches patches = kDefaultPatches;
    // The tracks whose default patch has a line in the file all the same: a line is written
    // for a track whose patch is not the default or that is marked here, so a file saves back
    // byte for byte.
    std::array<bool, Module1::kTracks> patchLines {};
    // Facts of the keys in SongFileExtraKeys(), by key, each the text after its key.
    std::map<std::string, std::string> extraFacts;
    // The PSG and sample tracks, the volumes, effects and noise modes, the samples and the
    // drum kit (a version 2 file).
    SongChipPart chip;
    std::int32_t firstVisibleStep = 0;
    std::int32_t cursorCol = 0;
    std::int32_t cursorRow = 0;

    std::int32_t cell(std::int32_t track, std::int32_t step) const
    {
        return cells[static_cast<std::size_t>(step) * Module1::kTracks
            + static_cast<std::size_t>(track)];
    }
    std::int32_t& cell(std::int32_t track, std::int32_t step)
    {
        return cells[static_cast<std::size_t>(step) * Module1::kTracks
            + static_cast<std::size_t>(track)];
    }
    void resize(std::int32_t steps)
    {
        length = steps;
        cells.assign(static_cast<std::size_t>(steps) * Module1::kTracks, 0);
        chip.clearCells();
    }

    bool operator==(const SongDocument&) const = default;
};

// Keys that other subsystems store in a song file, in the order the file holds them: one
// line "KEY TEXT" each, kept as text until their subsystem reads it. Adding a key here is all
// a subsystem needs to have its lines read, kept and written. The patch lines "Patch1" to
// "Patch6" stand first; they are read into `patches`, not kept as text.
const std::vector<std::string>& SongFileExtraKeys();

// The key of the step that playback loops back to ("Loop 16"): 0 to 10014, kept as its text.
// A file without it plays once.
inline constexpr const char* kLoopKey = "Loop";

// The track (0..5) whose patch line `key` is, or -1.
std::int32_t PatchTrackOfKey(std::string_view key);

// The song part of the editing state into a Module1 (grid, length, cursor); the writer's state
// is left alone.
void ApplySongToModule(const SongDocument& song, Module1& m);
