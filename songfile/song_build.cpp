/*
 * Compiles a song to its music data bytes through a temporary module, leaving the document
 * untouched.
 */
#include "song_build.h"

#include "build/build_settings.h"
#include "build/music_build.h"

std::vector<std::uint8_t> BuildSongBytes(const SongDocument& song)
{
    Module1 grid;
    ApplySongToModule(song, grid);
    std::string tempo = song.tempo;
    const double value = SettleBuildTempo(tempo);
    return CompileToBytes(grid, BuildIntro(song.intro), value);
}
