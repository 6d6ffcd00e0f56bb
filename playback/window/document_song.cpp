/*
 * Builds a song's bytes and reads them back, takes the grid offset from a separate module
 * conversion, and splits note codes into pitch.
 */
#include "document_song.h"

#include "song/cell_codes.h"
#include "songfile/song_build.h"

PlaybackSong SongFromDocument(const SongDocument& song)
{
    PlaybackSong played;
    played.file = ReadMusicFile(BuildSongBytes(song));
    Module1 grid;
    ApplySongToModule(song, grid);
    played.firstGridStep = FirstGridStep(grid);
    return played;
}

PreviewNote PreviewNoteOf(std::int32_t code)
{
    const DecodedNote note = DecodeNote(code);
    const std::int32_t semitone = SemitoneOfLetterSharp(2 * note.letter + note.sharp);
    // A semitone of 12 carries into the next octave as 0.
    return { note.octave + semitone / 12, semitone % 12 };
}
