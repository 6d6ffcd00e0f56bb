#pragma once

#include "playback/playback_song.h"
#include "songfile/song_document.h"

// A song of composer mode as the engine plays it: the bytes its build would write (the
// settings fields read as the build reads them), with the file's first step placed in the grid.
PlaybackSong SongFromDocument(const SongDocument& song);

// The track (1..6) and pitch of a note cell code, for the preview.
struct PreviewNote {
    std::int32_t octave = 0;
    std::int32_t semitone = 0;
};
PreviewNote PreviewNoteOf(std::int32_t code);
