#pragma once

#include "song_change.h"
#include "song_model.h"

#include <cstdint>
#include <string>

// The composer's edits. Each computes its change from the model without changing it; the
// caller applies it (SongModel::apply, or SongEditor::run, which also keeps it for undo).
// The grid's key, mouse and piano rules are the main window's own (editor/grid_commands.h,
// editor/piano_note_entry.h) on a grid of the model's tracks and visible steps.

// The change that does nothing: the view and length as they are.
SongChange NoSongChange(const SongModel& model);

// Key codes beyond the main window's (which grid_commands.h names).
inline constexpr std::int16_t kKeyEnd = 35;
inline constexpr std::int16_t kKeyHome = 36;

// A key on the grid: the arrows (Down reaches the effects row) and Delete as the main window
// has them; Home to the song's first step, End to its last. Any other key does nothing.
SongChange SongKeyCommand(const SongModel& model, std::int16_t keyCode, std::int16_t shift);

// A press of `button` on the cell at visible column `column` (0 the first visible step; -1
// and visibleSteps() scroll by one step) and row `row` (the effects row is trackCount()).
SongChange SongCellPressCommand(
    const SongModel& model, std::int16_t button, std::int32_t column, std::int32_t row);
// A pointer move over a cell with the buttons of mask `buttons` held repeats the press.
SongChange SongCellDragCommand(
    const SongModel& model, std::int16_t buttons, std::int32_t column, std::int32_t row);

// A note code (or the key-off mark) into the cursor cell, as the piano enters it with a button
// held; on the effects row nothing, and nothing on a PSG track for a note it cannot play
// (chip_commands.h's NoteRefusal). Keyboard and MIDI entry is this, then the cursor moves on
// (SongEditor::enterNoteAndAdvance).
SongChange SongNoteCommand(const SongModel& model, std::int32_t code);

// The view moved by the scroll bar: a first visible step (held to 0..maxFirstVisibleStep()),
// the cursor's column staying.
SongChange SongScrollCommand(const SongModel& model, std::int32_t firstVisibleStep);

// A settings field's new text as typed, through the field's rule as the main window's field
// applies it on each change (song/field_rules.h): Intro and Breaks settled at once, Tempo kept
// as typed (cut to the kMaxFieldText bytes a field holds, at a whole character).
SongChange SongFieldTextCommand(const SongModel& model, SongField field, std::string text);
// The field's rule for when it loses the focus: Tempo settled to 1..64 (the others are settled
// already). Run before SongHistory::breakMerge(), it joins the typing's undo step.
SongChange SongFieldSettleCommand(const SongModel& model, SongField field);

// A track's new patch.
SongChange SongPatchCommand(const SongModel& model, std::int32_t track, const FmPatch& patch);

// The build's output file name (empty: none chosen).
SongChange SongOutputNameCommand(const SongModel& model, std::string name);

// Another whole song in place of this one, its view with it (open, restore).
SongChange SongRestoreCommand(const SongModel& model, const SongModel& song);
