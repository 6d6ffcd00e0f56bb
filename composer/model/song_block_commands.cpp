/*
 * Works out the edits that act on a block of cells: select, copy, clear, paste, transpose, insert,
 * remove, interpolate and loop. The block is the selection or, for most of them, what the cursor
 * stands on when nothing is selected. Each command reads the unchanged model and collects its
 * writes in a change, and a refusal returns an empty change with its reason. The count in a
 * BlockEdit depends on the command: tracks cut off by a paste, notes a transpose left alone, or
 * tracks interpolated.
 */
#include "song_block_commands.h"

#include "chip_commands.h"
#include "song_commands.h"

#include "chip/cell_values.h"
#include "song/cell_codes.h"
#include "songfile/cell_names.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t kPianoSemitones = 8 * 12; // C0 .. B7

// A cell's value as it stands, 0 past the song's end.
std::int32_t ValueAt(
    const SongModel& model, std::int32_t track, std::int32_t step, CellColumn column)
{
    return step < model.length() ? model.cell(track, step, column) : 0;
}

// Steps past the song's end count as empty, so a mixing paste may fill them.
bool EmptyCellAt(const SongModel& model, std::int32_t track, std::int32_t step)
{
    for (std::size_t c = 0; c < kCellColumns; ++c)
        if (ValueAt(model, track, step, static_cast<CellColumn>(c)) != 0)
            return false;
    return true;
}

// Writes `value` into the cell (a step past the song's end: one the change adds) when it
// changes the cell.
void Write(SongChange& change, const SongModel& model, std::int32_t track, std::int32_t step,
    CellColumn column, std::int32_t value)
{
    const std::int32_t before = ValueAt(model, track, step, column);
    if (before != value)
        change.writes.push_back({ step, static_cast<std::int16_t>(track), column, before, value });
}

// Starts from a fresh empty change, so writes a command had already collected are dropped.
BlockEdit Refused(const SongModel& model, std::string why)
{
    return { NoSongChange(model), std::move(why), 0 };
}

std::string TooLong()
{
    return "the song would be longer than " + std::to_string(SongModel::kMaxLength) + " steps";
}

void SetLoop(SongChange& change, const SongModel& model, std::int32_t step)
{
    // The pair holds the old and the new loop step. When they are equal, the rare part is not
    // created at all.
    if (step != model.loopStep())
        change.rareParts().loopStep = std::pair { model.loopStep(), step };
}

// The steps that Insert and Remove move: the edited block's first step, its length and
// tracks; without a selection one step on every track.
SongSelection MovedSteps(const SongModel& model)
{
    // Unlike EditedBlock this does not look at the cursor's row, so steps can be inserted and
    // removed from the effects row too.
    if (!model.selection().empty())
        return model.selection();
    return { model.view().cursorStep, 1, 0, model.trackCount() };
}

// Decides whether an insert or remove moves the song as a whole, and with it the loop step, or
// just shifts some tracks against the others.
bool CoversEveryTrack(const SongModel& model, const SongSelection& block)
{
    return block.firstTrack == 0 && block.tracks == model.trackCount();
}

// The cells of the moved tracks from the block's first step on, each taking the value `by`
// steps further on (0 for none), the song `newLength` steps long. Moving the whole song moves
// the loop step to `loop` too.
BlockEdit ShiftedSteps(const SongModel& model, const SongSelection& moved, std::int32_t by,
    std::int32_t newLength, std::int32_t loop)
{
    BlockEdit edit { NoSongChange(model), {}, 0 };
    SongChange& change = edit.change;
    change.lengthAfter = newLength;
    // Runs to the longer of the two lengths, so that cells beyond a shortened song's new end are
    // written to 0 as well.
    const std::int32_t end = std::max(newLength, model.length());
    for (std::int32_t step = moved.firstStep; step < end; ++step)
        for (std::int32_t t = moved.firstTrack; t < moved.endTrack(); ++t)
            for (std::size_t c = 0; c < kCellColumns; ++c) {
                const auto column = static_cast<CellColumn>(c);
                // Reads come from the model and not from the change, so the order of the writes
                // does not matter. Removing 2 steps at 4 from a song of 10 (by 2, newLength 8):
                // steps 4 to 7 take 6 to 9, and 8 and 9 become 0. Inserting 2 there (by -2,
                // newLength 12): steps 4 and 5 would read from before the block and become 0, and
                // steps 6 to 11 take 4 to 9.
                const std::int32_t from = step + by;
                Write(change, model, t, step, column,
                    from >= moved.firstStep && step < newLength ? ValueAt(model, t, from, column)
                                                                : 0);
            }
    if (CoversEveryTrack(model, moved))
        SetLoop(change, model, loop);
    change.fullRedraw = true;
    return edit;
}

} // namespace

// Runs `each(edit, track, step)` over the edited block's cells within the song.
template <typename Each> BlockEdit OverEditedCells(const SongModel& model, Each each)
{
    // A selection may reach past the song's end and is cut there. One lying wholly past it is not
    // refused: `each` is not called, and the edit comes back without writes.
    const SongSelection block = EditedBlock(model);
    if (block.empty())
        return Refused(model, "nothing is selected");
    BlockEdit edit { NoSongChange(model), {}, 0 };
    const std::int32_t end = std::min(block.endStep(), model.length());
    for (std::int32_t step = block.firstStep; step < end; ++step)
        for (std::int32_t t = block.firstTrack; t < block.endTrack(); ++t)
            each(edit, t, step);
    return edit;
}

// The selection goes before the cursor. With neither a selection nor a track under the cursor (the
// effects row) the result is empty, which callers must check.
SongSelection EditedBlock(const SongModel& model)
{
    const SongView& view = model.view();
    if (!model.selection().empty())
        return model.selection();
    if (view.cursorRow >= model.trackCount())
        return {};
    return { view.cursorStep, 1, view.cursorRow, 1 };
}

// Takes two opposite corners in any order, both included: steps 7 and 3 give first step 3 and 5
// steps.
SongSelection SelectionBetween(
    std::int32_t step1, std::int32_t track1, std::int32_t step2, std::int32_t track2)
{
    return { std::min(step1, step2), std::abs(step2 - step1) + 1, std::min(track1, track2),
        std::abs(track2 - track1) + 1 };
}

SongChange SongSelectCommand(const SongModel& model, SongSelection selection)
{
    SongChange change = NoSongChange(model);
    if (!selection.empty()) {
        // The first track and step are clamped before the sizes, because the room left depends on
        // them: with 6 tracks, 5 tracks from track 4 become 2. Steps are held to the longest
        // possible song and not to the present one, so a selection may reach past the end.
        selection.firstTrack = std::clamp(selection.firstTrack, 0, model.trackCount() - 1);
        selection.tracks = std::min(selection.tracks, model.trackCount() - selection.firstTrack);
        selection.firstStep = std::clamp(selection.firstStep, 0, SongModel::kMaxLength - 1);
        selection.steps = std::min(selection.steps, SongModel::kMaxLength - selection.firstStep);
    }
    // An empty selection of whatever shape is stored as the default one.
    change.selectionAfter = selection.empty() ? SongSelection {} : selection;
    return change;
}

SongChange SongSelectAllCommand(const SongModel& model)
{
    return SongSelectCommand(model, { 0, model.length(), 0, model.trackCount() });
}

// Without a selection this copies the cursor's cell; on the effects row the text is empty.
std::string SongCopyText(const SongModel& model)
{
    const SongSelection block = EditedBlock(model);
    return block.empty() ? std::string() : CellClipboardText(CellBlockOf(model, block));
}

// Empties the cells in place, in all their columns; the steps themselves stay.
BlockEdit SongClearBlockCommand(const SongModel& model)
{
    return OverEditedCells(model, [&](BlockEdit& edit, std::int32_t t, std::int32_t step) {
        for (std::size_t c = 0; c < kCellColumns; ++c)
            Write(edit.change, model, t, step, static_cast<CellColumn>(c), 0);
    });
}

BlockEdit SongPasteCommand(const SongModel& model, std::string_view text, bool mix)
{
    const SongView& view = model.view();
    // Text that does not open as a cell block goes on to the reader, which gives its own reason.
    if (view.cursorRow >= model.trackCount() && text.starts_with(kCellClipboardFirstLine))
        return Refused(model, "the cursor is on the effects row: put it on a track to paste");
    // The kinds start at the cursor's track, so each cell is read by the rules of the track it
    // will land on. Block tracks beyond the last one have no kind here and are cut off below.
    std::vector<TrackKind> kinds;
    for (std::int32_t t = view.cursorRow; t < model.trackCount(); ++t)
        kinds.push_back(model.track(t).kind);
    const CellClipboardRead read = ReadCellClipboard(text, kinds);
    if (!read.ok)
        return Refused(model, read.error);
    const CellBlock& block = read.block;
    const std::int32_t first = view.cursorStep;
    const std::int32_t firstTrack = view.cursorRow;
    // Three block tracks pasted on the last but one track write 2 and report 1 as cut off.
    const std::int32_t tracks = std::min(block.tracks, model.trackCount() - firstTrack);
    BlockEdit edit { NoSongChange(model), {}, block.tracks - tracks };
    SongChange& change = edit.change;
    std::int32_t end = model.length();
    for (std::int32_t s = 0; s < block.steps; ++s)
        for (std::int32_t t = 0; t < tracks; ++t) {
            const std::int32_t step = first + s;
            const std::int32_t track = firstTrack + t;
            // Mixing works on whole cells: a filled cell of the block goes in only where the
            // song's cell is empty in all columns. A song cell with just a volume is left as it is
            // and gets no note.
            if (mix && (block.emptyCell(s, t) || !EmptyCellAt(model, track, step)))
                continue;
            if (!mix || !block.emptyCell(s, t))
                end = std::max(end, step + 1);
            for (std::size_t c = 0; c < kCellColumns; ++c) {
                const auto column = static_cast<CellColumn>(c);
                Write(change, model, track, step, column, block.value(s, t, column));
            }
        }
    // A plain paste makes room for the whole block, its empty last steps included, while mixing
    // grows the song only as far as the last cell it puts in. For 8 steps pasted at the end of a
    // song of 12, with cells on block steps 0 and 2, plain gives 20 steps and mixing 15.
    if (!mix)
        end = std::max(end, first + block.steps);
    if (end > SongModel::kMaxLength)
        return Refused(model, "the paste does not fit: " + TooLong());
    change.lengthAfter = end;
    // The pasted cells become the selection, so a following block command acts on them.
    change.selectionAfter = { first, block.steps, firstTrack, tracks };
    change.fullRedraw = true;
    return edit;
}

// Moves the block's notes by `semitones`, up or down. Empty cells, key offs and codes that are no
// piano note are passed over without being counted; a note that would leave the range or that its
// track refuses stays where it is and adds to the count.
BlockEdit SongTransposeCommand(const SongModel& model, std::int32_t semitones)
{
    return OverEditedCells(model, [&](BlockEdit& edit, std::int32_t t, std::int32_t step) {
        const std::int32_t code = model.cell(t, step);
        // A sample track's notes name its drum kit's sounds, no pitches.
        if (code == kCellEmpty || code == kCellKeyOff || !IsPianoCell(code)
            || model.track(t).kind == TrackKind::Samples)
            return;
        // The pitch becomes one number counted from C0: octave 4, semitone 9 is 57, and 12 more
        // give 69, which splits again into octave 5, semitone 9.
        const DecodedNote note = DecodeNote(code);
        const std::int32_t moved
            = note.octave * 12 + SemitoneOfLetterSharp(2 * note.letter + note.sharp) + semitones;
        // 0 marks a note outside 0 to 95, such as B7 (95) moved up by one. Testing the range
        // before dividing also keeps negative numbers away from / and %.
        const std::int32_t movedCode
            = moved < 0 || moved >= kPianoSemitones ? 0 : NoteOfSemitone(moved / 12, moved % 12);
        // A note the track cannot play (below a PSG track's lowest) stays as well.
        if (movedCode == 0 || !NoteRefusal(model, t, movedCode).empty())
            ++edit.count;
        else
            Write(edit.change, model, t, step, CellColumn::Note, movedCode);
    });
}

BlockEdit SongInsertStepsCommand(const SongModel& model)
{
    const SongSelection moved = MovedSteps(model);
    const std::int32_t length = model.length();
    if (moved.firstStep >= length)
        return Refused(model, "the cursor is past the song's end: there is nothing to move");
    const std::int32_t n = moved.steps;
    // The song grows by the steps inserted; on some tracks only, as far as their last cell goes.
    std::int32_t newLength = length + n;
    // On some tracks only, empty steps at the end can take up the shift. In a song of 16 with 2
    // steps inserted, a last cell on step 10 needs 13 steps, so the length stays 16; one on step
    // 15 makes it 18. The search runs backwards and stops at the first step holding a cell.
    if (!CoversEveryTrack(model, moved)) {
        std::int32_t last = -1;
        for (std::int32_t step = length - 1; step >= moved.firstStep && last < 0; --step)
            for (std::int32_t t = moved.firstTrack; t < moved.endTrack(); ++t)
                if (!EmptyCellAt(model, t, step))
                    last = step;
        newLength = std::max(length, last + n + 1);
    }
    if (newLength > SongModel::kMaxLength)
        return Refused(model, "no step inserted: " + TooLong());
    // A loop step on or after the insertion moves with its cells: a loop on 8 goes to 12 when 4
    // steps are inserted at 8. The cap keeps it a valid step, and ShiftedSteps uses the result
    // only when every track moves.
    const std::int32_t loop = model.loopStep() >= moved.firstStep
        ? std::min(model.loopStep() + n, SongModel::kMaxLength - 1)
        : model.loopStep();
    return ShiftedSteps(model, moved, -n, newLength, loop);
}

BlockEdit SongRemoveStepsCommand(const SongModel& model)
{
    const SongSelection moved = MovedSteps(model);
    const std::int32_t length = model.length();
    if (moved.firstStep >= length)
        return Refused(model, "the cursor is past the song's end: there is no step to remove");
    // Just the steps within the song count, so a selection reaching past the end does not shorten
    // it too far.
    const std::int32_t n = std::min(moved.steps, length - moved.firstStep);
    // At least one step remains: removing all 16 steps of a song leaves a single empty one. On
    // some tracks only, the length stays and the steps freed at their end become empty.
    const std::int32_t newLength
        = CoversEveryTrack(model, moved) ? std::max(1, length - n) : length;
    std::int32_t loop = model.loopStep();
    // With 4 steps removed at 8, a loop on 14 goes to 10, while one on 9, itself removed, goes to
    // 8, where the first step after the gap now stands.
    if (loop >= moved.firstStep)
        loop = loop >= moved.firstStep + n ? loop - n : moved.firstStep;
    return ShiftedSteps(model, moved, n, newLength, loop);
}

BlockEdit SongInterpolateCommand(const SongModel& model, CellColumn column)
{
    if (column != CellColumn::Volume && column != CellColumn::Effect)
        return Refused(model, "only volumes and effect values are interpolated");
    // Takes the selection itself and not EditedBlock, since a single cell has nothing to
    // interpolate between.
    const SongSelection block = model.selection();
    const std::int32_t last = std::min(block.endStep(), model.length()) - 1;
    // Two steps have none in between. This also keeps `span` from being 0 in the division below.
    if (block.empty() || last - block.firstStep < 2)
        return Refused(model, "select at least three steps to interpolate");
    BlockEdit edit { NoSongChange(model), {}, 0 };
    const double span = last - block.firstStep;
    for (std::int32_t t = block.firstTrack; t < block.endTrack(); ++t) {
        std::int32_t from = model.cell(t, block.firstStep, column);
        std::int32_t to = model.cell(t, last, column);
        // An effect's value moves under its kind, which both ends must share.
        const bool effect = column == CellColumn::Effect;
        // The low byte is the effect's value and the bits above it its kind. From 0x110 on step 4
        // to 0x120 on step 8, the kind 0x100 is set aside, 16 to 32 gives 24 on step 6, and the
        // cell gets 0x118.
        const std::int32_t kind = effect ? from & ~0xFF : 0;
        // A track without a value at both ends, or with two different effect kinds, is skipped
        // while the others go on; the edit is refused only if no track is left.
        if (from == kNoValue || to == kNoValue || (effect && (to & ~0xFF) != kind))
            continue;
        from -= kind;
        to -= kind;
        ++edit.count;
        // The first and last steps keep their values; whatever the steps between held in this
        // column is overwritten.
        for (std::int32_t step = block.firstStep + 1; step < last; ++step)
            Write(edit.change, model, t, step, column,
                kind
                    + static_cast<std::int32_t>(
                        std::lround(from + (to - from) * ((step - block.firstStep) / span))));
    }
    if (edit.count == 0)
        return Refused(model, "no track of the selection has values on its first and last step");
    return edit;
}

// kNoLoop is accepted beside the step numbers. The limit is the longest possible song, so the loop
// may be set past the present end.
BlockEdit SongLoopCommand(const SongModel& model, std::int32_t step)
{
    if (step != SongModel::kNoLoop && (step < 0 || step >= SongModel::kMaxLength))
        return Refused(model, "a loop step is 0 to " + std::to_string(SongModel::kMaxLength - 1));
    BlockEdit edit { NoSongChange(model), {}, 0 };
    SetLoop(edit.change, model, step);
    return edit;
}
