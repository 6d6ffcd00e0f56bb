#pragma once

#include "song_document.h"

#include "chip/chip_song.h"

// A song as the whole chip's sequencer plays it (chip/sequencer.h): its FM tracks with their
// patches, and the PSG, noise and sample tracks when it has them; every cell with its volume,
// effect and noise mode; a step of T ticks, T from the Tempo text as the build settles it, so
// a step lasts as long as in the music data file. The patch change effect Pxx takes track
// xx + 1's patch (P00 .. P05).
ChipSong ChipSongOf(const SongDocument& song);

// Whether the song needs the whole chip to be heard: anything beyond FM notes.
bool UsesWholeChip(const SongDocument& song);
