#include "song_document.h"

const std::vector<std::string>& SongFileExtraKeys()
{
    // One patch per track.
    static const std::vector<std::string> keys
        = { "Patch1", "Patch2", "Patch3", "Patch4", "Patch5", "Patch6" };
    return keys;
}

void ApplySongToModule(const SongDocument& song, Module1& m)
{
    m.Song = song.cells;
    m.SongLength = song.length;
    m.CursorCol = song.cursorCol;
    m.CursorRow = song.cursorRow;
}
