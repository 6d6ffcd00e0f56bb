#pragma once

#include "song_document.h"

#include "patch/fm_patch.h"

#include <string>

// The six tracks' patches of a song file: lines "Patch1" to "Patch6", each the patch as one
// line of text (PatchToText). A track without its line plays the default patch.
struct SongPatchesRead {
    bool ok = false;
    SongPatches patches = kDefaultPatches;
    std::string error; // "Patch3: OP2 TL 130 is outside 0-127"
};

SongPatchesRead SongPatchesOf(const SongDocument& song);

// Sets the song's patch lines; a track with the default patch gets none, so a song that never
// had its patches changed is saved as before.
void SetSongPatches(SongDocument& song, const SongPatches& patches);
// The same for one track (0..5), leaving the others' lines as they are.
void SetSongPatch(SongDocument& song, std::size_t track, const FmPatch& patch);
