#include "playback_song.h"

#include "build/compiler.h"
#include "build/music_build.h"

PlaybackSong SongFromMusicFile(MusicFile file)
{
    PlaybackSong song;
    song.file = std::move(file);
    return song;
}

PlaybackSong SongFromModule(const Module1& song, std::int32_t intro, double tempo)
{
    PlaybackSong played;
    played.file = ReadMusicFile(CompileToBytes(song, intro, tempo));
    // The packed writer drops the compiler's first word, the lead-in rest; the steps of its
    // delay never reach the file.
    bool first = true;
    CompileSong(song, [&](std::int32_t word) {
        if (first)
            played.firstGridStep = DecodeWord(word).delaySteps;
        first = false;
    });
    return played;
}
