#pragma once

#include "patch/fm_patch.h"
#include "player/music_file.h"
#include "player/vgm_writer.h"

#include <array>
#include <cstdint>

// The VGM that plays `song` from its first word with the tracks' patches set up first.
VgmResult PlaybackVgm(const MusicFile& song, const SongPatches& patches);

// The VGM of one note held on `track` (1..6) for `holdSeconds`, then keyed off and left to
// ring for `releaseSeconds`: what a piano press sounds like.
VgmResult NoteVgm(std::int32_t track, std::int32_t octave, std::int32_t semitone,
    const FmPatch& patch, double holdSeconds, double releaseSeconds);
