#include "song_rom.h"

#include "songfile/song_build.h"
#include "songfile/song_patches.h"

RomResult BuildSongRom(const SongDocument& song, std::string_view songFilePath, bool loop)
{
    const SongPatchesRead patches = SongPatchesOf(song);
    if (!patches.ok) {
        RomResult refused;
        refused.error = "the song's patches cannot be read: " + patches.error;
        return refused;
    }
    RomSong rom;
    rom.patches = patches.patches;
    rom.title = RomTitle(songFilePath);
    rom.loop = loop;
    return BuildRom(BuildSongBytes(song), rom);
}
