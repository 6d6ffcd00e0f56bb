/*
 * Keeps edits in a list where those below m_position are done and the rest can be redone. undo()
 * and redo() only move the position and hand out an edit; the caller applies it to the song. The
 * pointer is into the list, so it must be used before the next record() or clear().
 */
#include "undo_history.h"

void UndoHistory::record(SongEdit edit)
{
    if (!edit.changesSong())
        return;
    m_edits.resize(m_position);
    if (m_savedAt && *m_savedAt > m_position)
        m_savedAt.reset(); // the saved song can no longer be reached
    const SongEdit::Field field = edit.onlyField();
    // Merging into the edit at the saved position would change the song without moving the
    // position, and isModified() would miss it.
    if (field != SongEdit::Field::None && m_mergeOpen && !m_edits.empty() && m_savedAt != m_position
        && m_edits.back().onlyField() == field) {
        SongEdit& last = m_edits.back();
        std::optional<SongEdit::Text>& merged = last.text(field);
        merged->after = edit.text(field)->after;
        last.viewAfter = edit.viewAfter;
        // With the song saved at 0, typing "a" and deleting it drops the edit and returns to
        // position 0, so the song counts as unmodified.
        if (merged->before == merged->after) {
            m_edits.pop_back(); // typed and taken back: no edit at all
            m_position = m_edits.size();
            m_mergeOpen = false;
        }
        return;
    }
    m_mergeOpen = field != SongEdit::Field::None;
    m_edits.push_back(std::move(edit));
    m_position = m_edits.size();
}

const SongEdit* UndoHistory::undo()
{
    m_mergeOpen = false;
    if (!canUndo())
        return nullptr;
    return &m_edits[--m_position];
}

const SongEdit* UndoHistory::redo()
{
    m_mergeOpen = false;
    if (!canRedo())
        return nullptr;
    return &m_edits[m_position++];
}

void UndoHistory::clear()
{
    m_edits.clear();
    m_edits.shrink_to_fit();
    m_position = 0;
    m_savedAt = 0;
    m_mergeOpen = false;
}

std::size_t UndoHistory::memoryBytes() const
{
    // Only unused slots are counted here, as each edit's memoryBytes() includes its own struct.
    std::size_t bytes
        = sizeof(UndoHistory) + (m_edits.capacity() - m_edits.size()) * sizeof(SongEdit);
    for (const SongEdit& e : m_edits)
        bytes += e.memoryBytes();
    return bytes;
}
