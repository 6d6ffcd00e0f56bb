#pragma once

#include "song_change.h"
#include "song_model.h"

#include <cstdint>
#include <string>
#include <vector>

// The whole chip's edits of the composer's song: the PSG and sample tracks, a cell's volume,
// effect and noise mode, the samples and the drum kit. Like the other commands (song_commands.h)
// each computes its change without making it.

// The five tracks PSG 1, PSG 2, PSG 3, Noise and Samples added below the FM tracks (nothing
// when the song has them).
SongChange SongChipTracksCommand(const SongModel& model);

// One cell's volume, effect or noise mode (chip/cell_values.h's values; 0 clears it), on a
// step of the song. Nothing when it holds that already, or for the note column.
SongChange SongCellValueCommand(const SongModel& model, std::int32_t track, std::int32_t step,
    CellColumn column, std::int32_t value);

// The song's samples and drum kit replaced (a sample imported, removed, a note mapped).
SongChange SongSamplesCommand(const SongModel& model, std::vector<ChipSample> samples, DrumKit kit);

// Why track `track` cannot take the note cell code `code` (a PSG note below the chip's lowest,
// with the reason), or empty when it can.
std::string NoteRefusal(const SongModel& model, std::int32_t track, std::int32_t code);
