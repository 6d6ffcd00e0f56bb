/*
 * Turns a whole song document into the text of its file, appending line after line to one string,
 * so the order of the statements is the order of the lines. When the chip part of the song is in
 * use, the version 2 first line is chosen, sample and kit lines are added, and the step lines take
 * the wider form built by the helper; otherwise the steps hold plain grid cells. Steps without
 * content get no line, so the Length line is what preserves trailing empty ones.
 */
#include "song_file.h"

#include "cell_names.h"
#include "chip_cell_names.h"
#include "patch/patch_text.h"
#include "sample_lines.h"

namespace {

// A version 2 step line: the step and its eleven cells, or nothing for an empty step.
std::string ChipStepLine(const SongDocument& song, std::int32_t step)
{
    std::string line = std::to_string(step);
    bool any = false;
    for (std::int32_t t = 0; t < kAllTracks; ++t) {
        // Notes of the first kFmTracks tracks live in the song's own grid and the rest in the chip
        // part, which counts its notes from 0 again; the columns below take the full track number.
        const std::int32_t code
            = t < kFmTracks ? song.cell(t, step) : song.chip.note(t - kFmTracks, step);
        const std::int32_t volume = song.chip.value(ChipColumn::Volume, t, step);
        const std::int32_t effect = song.chip.value(ChipColumn::Effect, t, step);
        const std::int32_t noise = song.chip.value(ChipColumn::Noise, t, step);
        // A volume, effect or noise without a note is enough to keep the step's line.
        any = any || code != 0 || volume != 0 || effect != 0 || noise != 0;
        line += ' ';
        line += ChipCellName(code, volume, effect, noise);
    }
    return any ? line + '\n' : std::string();
}

} // namespace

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
    const bool chip = song.chip.inUse();
    out += chip ? kSongFileFirstLine2 : kSongFileFirstLine;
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
            // The flag keeps a line even for a default patch; with neither reason the track gets
            // none.
            if (song.patchLines[t] || song.patches[t] != kDefaultPatch)
                fact(key, PatchToText(song.patches[t]));
        } else if (const auto at = song.extraFacts.find(key); at != song.extraFacts.end()) {
            fact(key, at->second);
        }
    }
    if (chip) {
        for (const ChipSample& sample : song.chip.samples)
            fact("Sample", SampleLineValue(sample));
        if (!song.chip.kit.empty())
            fact("Kit", KitLineValue(song.chip.kit));
    }
    fact("View", std::to_string(song.firstVisibleStep));
    // The step written is absolute: with firstVisibleStep 10 and cursorCol 3 it is 13.
    fact("Cursor",
        std::to_string(song.firstVisibleStep + song.cursorCol) + " "
            + std::to_string(song.cursorRow));
    for (std::int32_t step = 0; chip && step < song.length; ++step)
        out += ChipStepLine(song, step);
    for (std::int32_t step = 0; !chip && step < song.length; ++step) {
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
