#pragma once

#include "song_change.h"

#include <cstddef>
#include <optional>
#include <vector>

// Undo and redo of the composer's song: the change records of the edits, with a position, and
// the position at which the song was last saved. It never compares songs: each record is what
// its command computed.
class SongHistory {
public:
    // Keeps a change just applied; what could be redone is gone. A change that only moves the
    // view is not kept. Typing into one settings field merges into the change before when that
    // was typing into the same field, until breakMerge().
    void record(SongChange change);
    // Ends merging: the next text change is one of its own (the field lost the focus, say).
    void breakMerge() { m_mergeOpen = false; }

    bool canUndo() const { return m_position > 0; }
    bool canRedo() const { return m_position < m_changes.size(); }
    // The change to revert (then the position moves back), or null.
    const SongChange* undo();
    // The change to apply again (then the position moves on), or null.
    const SongChange* redo();

    // The song as it is now is the one saved.
    void markSaved() { m_savedAt = m_position; }
    // The song differs from the one saved (or was never saved and has edits).
    bool isModified() const { return m_savedAt != m_position; }
    // A song that has never been saved as it is now (a song restored or read from music data).
    void markUnsaved() { m_savedAt.reset(); }
    void clear();

    std::size_t size() const { return m_changes.size(); }
    std::size_t position() const { return m_position; }
    std::size_t memoryBytes() const;

private:
    std::vector<SongChange> m_changes;
    std::size_t m_position = 0;
    std::optional<std::size_t> m_savedAt = 0;
    bool m_mergeOpen = false;
};
