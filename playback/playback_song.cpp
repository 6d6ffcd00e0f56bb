#include "playback_song.h"

#include "build/compiler.h"
#include "build/music_build.h"

PlaybackSong SongFromMusicFile(MusicFile file)
{
    PlaybackSong song;
    song.file = std::move(file);
    return song;
}

std::int64_t FirstGridStep(const Module1& song)
{
    // The packed writer drops the compiler's first word, the lead-in rest; the steps of its
    // delay never reach the file.
    std::int64_t first = -1;
    CompileSong(song, [&first](std::int32_t word) {
        if (first < 0)
            first = DecodeWord(word).delaySteps;
    });
    return first < 0 ? 0 : first;
}

PlaybackSong SongFromModule(const Module1& song, std::int32_t intro, double tempo)
{
    PlaybackSong played;
    played.file = ReadMusicFile(CompileToBytes(song, intro, tempo));
    played.firstGridStep = FirstGridStep(song);
    return played;
}
