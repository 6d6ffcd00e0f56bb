/*
 * Converts between the song file's document and the model, with text reading and writing as thin
 * layers on top. Only the text reader refuses a song; the conversion itself has no failure path
 * and relies on what the reader checked. The two sides store some things differently, so each
 * direction must mirror the other: the loop step is a text among the document's extra facts, notes
 * past the FM tracks sit in its chip part, and its cursor is a column of the view.
 */
#include "song_model_file.h"

#include "songfile/song_file.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::int32_t kFileTracks = Module1::kTracks;

} // namespace

SongModelRead SongModelOf(const SongDocument& song)
{
    SongModelRead result;
    SongModel::Parts parts;
    const std::int32_t tracks = song.chip.tracks ? kAllTracks : kFileTracks;
    parts.tracks.resize(static_cast<std::size_t>(tracks));
    parts.otherFacts = song.extraFacts;
    // The reader has checked the loop step's text: a plain number 0..10014.
    if (const auto loop = parts.otherFacts.find(kLoopKey); loop != parts.otherFacts.end()) {
        parts.loopStep = std::stoi(loop->second);
        // The loop step must live in one place: left among the facts, its old text would be saved
        // again after the loop was removed from the model.
        parts.otherFacts.erase(loop);
    }
    for (std::size_t t = 0; t < parts.tracks.size(); ++t) {
        parts.tracks[t].kind = KindOfTrack(static_cast<std::int32_t>(t));
        // The document has patches for these tracks only; the others keep the default patch and no
        // patch line.
        if (t < static_cast<std::size_t>(kFileTracks)) {
            parts.tracks[t].patch = song.patches[t];
            parts.tracks[t].patchLine = song.patchLines[t];
        }
    }
    parts.length = song.length;
    const auto stride = static_cast<std::size_t>(tracks) * kCellColumns;
    parts.cells.assign(static_cast<std::size_t>(song.length) * stride, 0);
    for (std::int32_t step = 0; step < song.length; ++step)
        for (std::int32_t t = 0; t < tracks; ++t) {
            // This must match SongModel::index(). With 6 tracks a step takes 24 values, so the
            // Effect of track 1 in step 2 is at 2 * 24 + 1 * 4 + 2 = 54.
            std::int32_t* cell = &parts.cells[static_cast<std::size_t>(step) * stride
                + static_cast<std::size_t>(t) * kCellColumns];
            cell[static_cast<std::size_t>(CellColumn::Note)]
                = t < kFileTracks ? song.cell(t, step) : song.chip.note(t - kFileTracks, step);
            cell[static_cast<std::size_t>(CellColumn::Volume)]
                = song.chip.value(ChipColumn::Volume, t, step);
            cell[static_cast<std::size_t>(CellColumn::Effect)]
                = song.chip.value(ChipColumn::Effect, t, step);
            cell[static_cast<std::size_t>(CellColumn::Noise)]
                = song.chip.value(ChipColumn::Noise, t, step);
        }
    parts.samples = song.chip.samples;
    parts.kit = song.chip.kit;
    parts.fields = { song.intro, song.breaks, song.tempo };
    parts.outputName = song.outputFile;
    // The file's cursor column counts from the first visible step: first step 10 and column 3 make
    // cursor step 13.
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
    song.chip.tracks = model.trackCount() > kFileTracks;
    song.chip.samples = model.samples();
    song.chip.kit = model.kit();
    for (std::int32_t step = 0; step < model.length(); ++step)
        for (std::int32_t t = 0; t < model.trackCount() && t < kAllTracks; ++t) {
            if (t < kFileTracks)
                song.cell(t, step) = model.cell(t, step);
            else
                song.chip.setNote(t - kFileTracks, step, model.cell(t, step));
            song.chip.setValue(
                ChipColumn::Volume, t, step, model.cell(t, step, CellColumn::Volume));
            song.chip.setValue(
                ChipColumn::Effect, t, step, model.cell(t, step, CellColumn::Effect));
            song.chip.setValue(ChipColumn::Noise, t, step, model.cell(t, step, CellColumn::Noise));
        }
    song.outputFile = model.outputName();
    song.extraFacts = model.otherFacts();
    // No loop is written as no line at all, which reads back as kNoLoop.
    if (model.loopStep() != SongModel::kNoLoop)
        song.extraFacts[kLoopKey] = std::to_string(model.loopStep());
    for (std::int32_t t = 0; t < kFileTracks && t < model.trackCount(); ++t) {
        const auto at = static_cast<std::size_t>(t);
        song.patches[at] = model.track(t).patch;
        song.patchLines[at] = model.track(t).patchLine;
    }
    const SongView& view = model.view();
    // The file's view is 16 columns wide, whatever the window shows. First step 0 with the cursor
    // on 20 becomes first step 5 and column 15; a view starting right of the cursor is pulled back
    // to it. The bounds stay in order, as clamp needs, while the cursor step is not negative.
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
        // The model in a refused result is just the default empty song; ok stays false.
        SongModelRead refused;
        refused.line = file.line;
        refused.reason = file.reason;
        return refused;
    }
    SongModelRead read = SongModelOf(file.song);
    // The document does not carry these, so they are copied over from the file's reading.
    read.warning = file.warning;
    read.skippedLines = file.skippedLines;
    return read;
}

std::string WriteSongModel(const SongModel& model) { return WriteSongFile(SongDocumentOf(model)); }
