#pragma once

#include "song_change.h"
#include "song_history.h"
#include "song_model.h"

#include <cstdint>
#include <functional>

// The composer's song with its undo history: the one place where edits are made. A window
// keeps one, sends it the commands' changes, and repaints from what each change says it did.
class SongEditor {
public:
    // How a change reached the model: made (run, redo) or undone.
    enum class Direction : std::uint8_t { Applied, Reverted };
    // Called after every change the model takes, with the change and how it went.
    using Listener = std::function<void(const SongChange&, Direction)>;

    const SongModel& model() const { return m_model; }
    SongHistory& history() { return m_history; }
    const SongHistory& history() const { return m_history; }
    void setListener(Listener listener) { m_listener = std::move(listener); }

    // Applies the change (made by a command on model()) and keeps it for undo when it changes
    // the song. A change that does nothing is dropped. Returns whether anything happened.
    bool run(SongChange change);
    bool undo();
    bool redo();

    // A note from the computer keyboard or a MIDI keyboard: entered at the cursor as one undo
    // step, then the cursor moves one column right (also on the effects row, where nothing is
    // entered), so undoing the entry shows the cursor on its cell. Returns whether it entered.
    bool enterNoteAndAdvance(std::int32_t code);

    // Another song in place of this one with an empty history (open, new, restore).
    void replaceSong(const SongModel& song);

    void setVisibleSteps(std::int32_t steps);

private:
    void tell(const SongChange& change, Direction direction) const;

    SongModel m_model;
    SongHistory m_history;
    Listener m_listener;
};
