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
    static constexpr std::int32_t kSemitoneOfLetter[7] = { 0, 2, 4, 5, 7, 9, 11 };
    const DecodedNote note = DecodeNote(code);
    return { note.octave,
        (kSemitoneOfLetter[static_cast<std::size_t>(note.letter % 7)] + note.sharp) % 12 };
}
