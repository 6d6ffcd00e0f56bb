/*
 * Turns keys, mouse presses, notes, scrolling, settings texts, patches and whole-song loads into
 * SongChange values. Commands start from NoSongChange, whose before and after halves are equal,
 * and fill in what differs, so an early return means doing nothing. Grid input goes a longer way:
 * PlaceOf describes the model to the shared grid rules through ModelGridCells, the rules answer
 * with a GridChange, and FromGridChange translates that into song steps.
 */
#include "song_commands.h"

#include "chip_commands.h"

#include "editor/grid_commands.h"
#include "editor/piano_note_entry.h"
#include "output/utf8_text.h"
#include "song/field_rules.h"
#include "songfile/song_file.h"

#include <algorithm>

namespace {

// The model's note column as the grid's rules read it.
class ModelGridCells final : public GridCells {
public:
    explicit ModelGridCells(const SongModel& model)
        : m_model(model)
    {
    }
    std::int32_t length() const override { return m_model.length(); }
    std::int32_t cell(std::int32_t track, std::int32_t step) const override
    {
        return m_model.cell(track, step);
    }

private:
    const SongModel& m_model;
};

// The grid rules count columns from the left edge of the view, so the cursor goes in as
// cursorColumn(), not as its step.
GridPlace PlaceOf(const SongModel& model, const GridCells& cells)
{
    GridFrame frame;
    frame.tracks = model.trackCount();
    frame.columns = model.visibleSteps();
    frame.maxFirstVisibleStep = model.maxFirstVisibleStep();
    frame.keyboardScrollStop = frame.maxFirstVisibleStep;
    frame.downReachesEffectsRow = true;
    const SongView& view = model.view();
    return { cells, frame, view.firstVisibleStep, { model.cursorColumn(), view.cursorRow } };
}

// The grid rules' change as the model's: the view with the cursor's step, the note column's
// writes, and the other columns of the steps it drops (which the rules do not see).
SongChange FromGridChange(const SongModel& model, const GridChange& grid)
{
    SongChange change = NoSongChange(model);
    // The column becomes a step again: first step 8 and cursor column 3 give cursor step 11.
    change.viewAfter
        = { grid.firstAfter, grid.firstAfter + grid.cursorAfter.col, grid.cursorAfter.row };
    change.lengthAfter = grid.lengthAfter;
    change.fullRedraw = grid.fullRedraw;
    change.writes.reserve(grid.writes().size());
    for (const CellWrite& w : grid.writes())
        change.writes.push_back(
            { w.step, static_cast<std::int16_t>(w.track), CellColumn::Note, w.before, w.after });
    // Shrinking from 10 steps to 8 visits steps 8 and 9; without shrinking the loop does not run.
    // Columns count from 1 because the note column is covered by the grid's own writes.
    for (std::int32_t step = grid.lengthAfter; step < grid.lengthBefore; ++step)
        for (std::int32_t t = 0; t < model.trackCount(); ++t)
            for (std::size_t c = 1; c < kCellColumns; ++c) {
                const auto column = static_cast<CellColumn>(c);
                if (const std::int32_t value = model.cell(t, step, column); value != 0)
                    change.writes.push_back(
                        { step, static_cast<std::int16_t>(t), column, value, 0 });
            }
    return change;
}

// The view that shows `step` with the cursor on it, the view moving as little as it can.
SongChange CursorToStep(const SongModel& model, std::int32_t step)
{
    SongChange change = NoSongChange(model);
    SongView& view = change.viewAfter;
    view.cursorStep = step;
    // A step left of the view becomes its first column, one to the right its last: with 16 visible
    // steps from 0, step 20 gives 20 - 16 + 1 = 5, so steps 5 to 20 show. A step already in view
    // moves only the cursor.
    if (step < view.firstVisibleStep)
        view.firstVisibleStep = step;
    else if (step >= view.firstVisibleStep + model.visibleSteps())
        view.firstVisibleStep
            = std::min(step - model.visibleSteps() + 1, model.maxFirstVisibleStep());
    // Must follow the view's new values, as changesView() compares them with viewBefore.
    change.fullRedraw = change.changesView();
    return change;
}

} // namespace

SongChange NoSongChange(const SongModel& model)
{
    SongChange change;
    change.viewBefore = change.viewAfter = model.view();
    change.selectionBefore = change.selectionAfter = model.selection();
    change.lengthBefore = change.lengthAfter = model.length();
    return change;
}

SongChange SongKeyCommand(const SongModel& model, std::int16_t keyCode, std::int16_t shift)
{
    if (keyCode == kKeyHome)
        return CursorToStep(model, 0);
    if (keyCode == kKeyEnd)
        return CursorToStep(model, model.length() - 1);
    const ModelGridCells cells(model);
    return FromGridChange(model, GridKeyCommandAt(PlaceOf(model, cells), keyCode, shift));
}

SongChange SongCellPressCommand(
    const SongModel& model, std::int16_t button, std::int32_t column, std::int32_t row)
{
    const ModelGridCells cells(model);
    return FromGridChange(
        model, GridCellCommandAt(PlaceOf(model, cells), button, GridCell { column, row }));
}

SongChange SongCellDragCommand(
    const SongModel& model, std::int16_t buttons, std::int32_t column, std::int32_t row)
{
    // A move with no button held must not reach the press rules, which would take the mask as a
    // button.
    if (buttons == 0)
        return NoSongChange(model);
    return SongCellPressCommand(model, buttons, column, row);
}

SongChange SongNoteCommand(const SongModel& model, std::int32_t code)
{
    // A PSG track takes no note below the chip's lowest (NoteRefusal says why).
    if (!NoteRefusal(model, model.view().cursorRow, code).empty())
        return NoSongChange(model);
    const ModelGridCells cells(model);
    return FromGridChange(model, PianoNoteEntryAt(PlaceOf(model, cells), code));
}

SongChange SongScrollCommand(const SongModel& model, std::int32_t firstVisibleStep)
{
    SongChange change = NoSongChange(model);
    const std::int32_t first = std::clamp(firstVisibleStep, 0, model.maxFirstVisibleStep());
    change.viewAfter.firstVisibleStep = first;
    // The cursor's column is carried over: cursor step 13 in a view from 10 is column 3, so
    // scrolling to 20 puts it on step 23.
    change.viewAfter.cursorStep = first + model.cursorColumn();
    change.fullRedraw = change.changesView();
    return change;
}

SongChange SongFieldTextCommand(const SongModel& model, SongField field, std::string text)
{
    if (field == SongField::Intro)
        text = IntroRuleText(text);
    else if (field == SongField::Breaks)
        text = BreaksRuleText(text);
    else if (text.size() > kMaxFieldText)
        text.resize(Utf8Prefix(text, kMaxFieldText).size());
    SongChange change = NoSongChange(model);
    // Compared after the rule has run, so typing that the rule turns back into the stored text
    // makes no undo step.
    if (model.field(field) == text)
        return change;
    SongChange::Rare& rare = change.rareParts();
    rare.field = field;
    rare.fieldText = { model.field(field), std::move(text) };
    return change;
}

SongChange SongFieldSettleCommand(const SongModel& model, SongField field)
{
    if (field != SongField::Tempo)
        return NoSongChange(model);
    // Going through the text command gives a change of this field alone, the kind SongHistory can
    // merge into the typing before it.
    return SongFieldTextCommand(model, field, TempoRuleText(model.field(field)));
}

SongChange SongPatchCommand(const SongModel& model, std::int32_t track, const FmPatch& patch)
{
    SongChange change = NoSongChange(model);
    const Track& before = model.track(track);
    if (before.patch == patch)
        return change;
    SongChange::Rare& rare = change.rareParts();
    rare.patchTrack = track;
    // Whole tracks are kept on both sides because patchLine changes along with the patch, and
    // undoing has to bring both back.
    rare.trackBefore = before;
    rare.trackAfter = before;
    rare.trackAfter.patch = patch;
    // A track set to the default patch has no line in the file, as a song never changed.
    rare.trackAfter.patchLine = false;
    return change;
}

SongChange SongOutputNameCommand(const SongModel& model, std::string name)
{
    SongChange change = NoSongChange(model);
    if (model.outputName() == name)
        return change;
    change.rareParts().outputName = TextChange { model.outputName(), std::move(name) };
    return change;
}

SongChange SongRestoreCommand(const SongModel& model, const SongModel& song)
{
    SongChange change = NoSongChange(model);
    if (model == song)
        return change;
    change.viewAfter = song.view();
    change.selectionAfter = song.selection();
    change.lengthAfter = song.length();
    SongChange::Rare& rare = change.rareParts();
    // Both songs are copied, so the change does not depend on the model or the caller's `song`
    // living on. The new cells travel in songAfter and `writes` stays empty.
    rare.songBefore = std::make_unique<SongModel>(model);
    rare.songAfter = std::make_unique<SongModel>(song);
    change.fullRedraw = true;
    return change;
}
