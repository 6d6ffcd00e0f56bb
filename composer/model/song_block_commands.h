#pragma once

#include "cell_clipboard.h"
#include "song_change.h"
#include "song_model.h"

#include <cstdint>
#include <string>
#include <string_view>

// The block edits of the composer: the selection, the clipboard's cut and paste, transposing,
// inserting and removing steps, interpolating, the loop point. Like the grid's commands each
// computes its change from the model without changing it, so each is one undo step; a command
// that cannot act says why in `refusal` and its change does nothing.

struct BlockEdit {
    SongChange change;
    std::string refusal; // for the status bar: why nothing was done, or empty
    std::int32_t count = 0; // what the command counts (notes that stayed, tracks cut off)
};

// What the block edits act on: the selection, or without one the cursor's cell (none on the
// effects row).
SongSelection EditedBlock(const SongModel& model);

// The selection set to `selection`, held to the tracks and the song's longest length (a
// view change, not kept for undo).
SongChange SongSelectCommand(const SongModel& model, SongSelection selection);
// Select all: every step of the song on every track.
SongChange SongSelectAllCommand(const SongModel& model);
// The rectangle between the anchor cell and the cursor (Shift+click, a Shift drag).
SongSelection SelectionBetween(
    std::int32_t step1, std::int32_t track1, std::int32_t step2, std::int32_t track2);

// The clipboard text of the edited block (Copy); empty on the effects row without selection.
std::string SongCopyText(const SongModel& model);
// Cut: the edited block's cells emptied (its text is SongCopyText, taken before).
BlockEdit SongClearBlockCommand(const SongModel& model);
// The clipboard's cells pasted with their first cell on the cursor's, the pasted block then
// selected. Paste writes every cell of the block; Paste Mix (`mix`) fills only the empty cells
// of the song with the block's filled ones. The song grows to hold the block; tracks beyond
// the song's last are cut off (counted). Foreign or broken text is refused, the song unchanged.
BlockEdit SongPasteCommand(const SongModel& model, std::string_view text, bool mix);

// The edited block's notes moved by `semitones`; notes that would leave the piano's range
// (C0 to B7) stay where they are, and `count` says how many.
BlockEdit SongTransposeCommand(const SongModel& model, std::int32_t semitones);

// Insert: without a selection one empty step at the cursor's step on every track, the rest of
// the song moving right; with one, as many empty steps as it is long at its first step, on its
// tracks only. Refused when the song would be longer than it can be.
BlockEdit SongInsertStepsCommand(const SongModel& model);
// Remove: the same steps taken out, the rest moving left (a song keeps at least one step).
BlockEdit SongRemoveStepsCommand(const SongModel& model);

// The selection's values of `column`, on each track whose first and last step hold one, filled
// in between along the straight line from the first to the last. Notes are no values to
// interpolate.
BlockEdit SongInterpolateCommand(const SongModel& model, CellColumn column);

// The loop step set (SongModel::kNoLoop: none).
BlockEdit SongLoopCommand(const SongModel& model, std::int32_t step);
