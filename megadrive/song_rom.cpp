/*
 * Turns a song document into BuildRom's input, taking the title from the file's path.
 */
#include "song_rom.h"

#include "songfile/song_build.h"

RomResult BuildSongRom(const SongDocument& song, std::string_view songFilePath, bool loop)
{
    RomSong rom;
    rom.patches = song.patches;
    rom.title = RomTitle(songFilePath);
    rom.loop = loop;
    return BuildRom(BuildSongBytes(song), rom);
}
