#pragma once

#include "song_edit.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The composer's undo and redo: a list of edits with a position, and the position at which the
// song was last saved.
class UndoHistory {
public:
    // Records an edit made just now; what could be redone is gone. Typing into one settings
    // field merges into the edit before when that was typing into the same field.
    void record(SongEdit edit);
    // Ends merging: the next text edit is an edit of its own (the field lost the focus, say).
    void breakMerge() { m_mergeOpen = false; }

    bool canUndo() const { return m_position > 0; }
    bool canRedo() const { return m_position < m_edits.size(); }
    // The edit to undo (then the position moves back), or null.
    const SongEdit* undo();
    // The edit to redo (then the position moves on), or null.
    const SongEdit* redo();

    // The song as it is now is the one saved.
    void markSaved() { m_savedAt = m_position; }
    // The song differs from the one saved (or was never saved and has edits).
    bool isModified() const { return m_savedAt != m_position; }
    // A song that has never been saved as it is now, whatever its history (a song restored
    // or read from music data).
    void markUnsaved() { m_savedAt.reset(); }
    void clear();

    std::size_t size() const { return m_edits.size(); }
    std::size_t position() const { return m_position; }
    std::size_t memoryBytes() const;

private:
    std::vector<SongEdit> m_edits;
    std::size_t m_position = 0;
    std::optional<std::size_t> m_savedAt = 0;
    bool m_mergeOpen = false;
};
