#include "song_model_file.h"

#include "patch/patch_text.h"
#include "songfile/song_file.h"

#include <algorithm>

namespace {

constexpr std::int32_t kFileTracks = Module1::kTracks;

std::string PatchKey(std::size_t track) { return "Patch" + std::to_string(track + 1); }

// The line number of the first line of `text` that starts with `key` and a space.
std::int32_t LineOfKey(std::string_view text, const std::string& key)
{
    std::int32_t line = 1;
    for (std::size_t at = 0; at < text.size(); ++line) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view l = text.substr(at, end - at);
        if (l.size() > key.size() && l.substr(0, key.size()) == key && l[key.size()] == ' ')
            return line;
        at = end + 1;
    }
    return 0;
}

} // namespace

SongModelRead SongModelOf(const SongDocument& song)
{
    SongModelRead result;
    SongModel::Parts parts;
    parts.tracks.resize(kFileTracks);
    parts.otherFacts = song.extraFacts;
    for (std::size_t t = 0; t < parts.tracks.size(); ++t) {
        const auto line = parts.otherFacts.find(PatchKey(t));
        if (line == parts.otherFacts.end())
            continue;
        const PatchTextRead read = PatchFromText(line->second);
        if (!read.ok) {
            result.reason = PatchKey(t) + ": " + read.error;
            return result;
        }
        parts.tracks[t].patch = read.patch;
        parts.tracks[t].patchLine = true;
        parts.otherFacts.erase(line);
    }
    parts.length = song.length;
    parts.cells.assign(static_cast<std::size_t>(song.length) * kFileTracks * kCellColumns, 0);
    for (std::int32_t step = 0; step < song.length; ++step)
        for (std::int32_t t = 0; t < kFileTracks; ++t)
            parts.cells[(static_cast<std::size_t>(step) * kFileTracks + static_cast<std::size_t>(t))
                    * kCellColumns
                + static_cast<std::size_t>(CellColumn::Note)]
                = song.cell(t, step);
    parts.fields = { song.intro, song.breaks, song.tempo };
    parts.outputName = song.outputFile;
    parts.view = { song.firstVisibleStep, song.firstVisibleStep + song.cursorCol, song.cursorRow };
    result.model = SongModel(std::move(parts));
    result.ok = true;
    return result;
}

SongDocument SongDocumentOf(const SongModel& model)
{
    SongDocument song;
    song.intro = model.field(SongField::Intro);
    song.breaks = model.field(SongField::Breaks);
    song.tempo = model.field(SongField::Tempo);
    song.resize(model.length());
    for (std::int32_t step = 0; step < model.length(); ++step)
        for (std::int32_t t = 0; t < kFileTracks && t < model.trackCount(); ++t)
            song.cell(t, step) = model.cell(t, step);
    song.outputFile = model.outputName();
    song.extraFacts = model.otherFacts();
    for (std::int32_t t = 0; t < kFileTracks && t < model.trackCount(); ++t) {
        const Track& track = model.track(t);
        if (track.patchLine || track.patch != kDefaultPatch)
            song.extraFacts[PatchKey(static_cast<std::size_t>(t))] = PatchToText(track.patch);
    }
    const SongView& view = model.view();
    song.firstVisibleStep = std::clamp(view.firstVisibleStep,
        std::max(0, view.cursorStep - (Module1::kColumns - 1)), view.cursorStep);
    song.cursorCol = view.cursorStep - song.firstVisibleStep;
    song.cursorRow = view.cursorRow;
    return song;
}

SongModelRead ReadSongModel(std::string_view text)
{
    const SongFileRead file = ReadSongFile(text);
    if (!file.ok) {
        SongModelRead refused;
        refused.line = file.line;
        refused.reason = file.reason;
        return refused;
    }
    SongModelRead read = SongModelOf(file.song);
    if (!read.ok) {
        const std::string key = read.reason.substr(0, read.reason.find(':'));
        read.line = LineOfKey(text, key);
        return read;
    }
    read.warning = file.warning;
    return read;
}

std::string WriteSongModel(const SongModel& model) { return WriteSongFile(SongDocumentOf(model)); }
