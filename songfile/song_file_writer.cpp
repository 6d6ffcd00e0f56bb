#include "song_file.h"

#include "cell_names.h"
#include "patch/patch_text.h"

std::string WriteSongFile(const SongDocument& song)
{
    std::string out;
    out.reserve(256 + song.tempo.size() + song.outputFile.size()
        + static_cast<std::size_t>(song.length) / 4 * 24);
    const auto fact = [&out](std::string_view key, std::string_view value) {
        out += key;
        out += ' ';
        out += value;
        out += '\n';
    };
    out += kSongFileFirstLine;
    out += '\n';
    fact("Intro", song.intro);
    fact("Breaks", song.breaks);
    fact("Tempo", song.tempo);
    fact("Length", std::to_string(song.length));
    if (!song.outputFile.empty())
        fact("Output", song.outputFile);
    for (const std::string& key : SongFileExtraKeys()) {
        if (const std::int32_t track = PatchTrackOfKey(key); track >= 0) {
            const auto t = static_cast<std::size_t>(track);
            if (song.patchLines[t] || song.patches[t] != kDefaultPatch)
                fact(key, PatchToText(song.patches[t]));
        } else if (const auto at = song.extraFacts.find(key); at != song.extraFacts.end()) {
            fact(key, at->second);
        }
    }
    fact("View", std::to_string(song.firstVisibleStep));
    fact("Cursor",
        std::to_string(song.firstVisibleStep + song.cursorCol) + " "
            + std::to_string(song.cursorRow));
    for (std::int32_t step = 0; step < song.length; ++step) {
        bool any = false;
        for (std::int32_t t = 0; t < Module1::kTracks; ++t)
            any = any || song.cell(t, step) != 0;
        if (!any)
            continue;
        out += std::to_string(step);
        for (std::int32_t t = 0; t < Module1::kTracks; ++t) {
            out += ' ';
            out += CellName(song.cell(t, step));
        }
        out += '\n';
    }
    out += "End\n";
    return out;
}
