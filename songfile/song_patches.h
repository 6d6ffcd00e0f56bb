#pragma once

#include "song_document.h"

#include "patch/fm_patch.h"

#include <cstddef>

// Sets the song's patches; a track set to the default patch gets no line in the file, so a
// song that never had its patches changed is saved as before.
void SetSongPatches(SongDocument& song, const SongPatches& patches);
// The same for one track (0..5), leaving the others as they are.
void SetSongPatch(SongDocument& song, std::size_t track, const FmPatch& patch);
