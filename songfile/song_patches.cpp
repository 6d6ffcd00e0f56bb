/*
 * Copies patches into a song and clears each track's patchLines flag, which would force a line
 * when saving.
 */
#include "song_patches.h"

void SetSongPatches(SongDocument& song, const SongPatches& patches)
{
    for (std::size_t track = 0; track < patches.size(); ++track)
        SetSongPatch(song, track, patches[track]);
}

void SetSongPatch(SongDocument& song, std::size_t track, const FmPatch& patch)
{
    song.patches[track] = patch;
    song.patchLines[track] = false;
}
