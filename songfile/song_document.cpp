#include "song_document.h"

#include <algorithm>

const std::vector<std::string>& SongFileExtraKeys()
{
    // One patch per track, then the loop step.
    static const std::vector<std::string> keys
        = { "Patch1", "Patch2", "Patch3", "Patch4", "Patch5", "Patch6", kLoopKey };
    return keys;
}

std::int32_t PatchTrackOfKey(std::string_view key)
{
    if (key.size() == 6 && key.substr(0, 5) == "Patch" && key[5] >= '1' && key[5] <= '6')
        return key[5] - '1';
    return -1;
}

void ApplySongToModule(const SongDocument& song, Module1& m)
{
    m.Song = song.cells;
    m.SongLength = song.length;
    m.CursorCol = song.cursorCol;
    // A song with the chip's tracks has rows below the FM ones: the main window's grid ends
    // with the effects row.
    m.CursorRow = std::min(song.cursorRow, Module1::kEffectsRow);
}
