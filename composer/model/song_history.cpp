/*
 * Keeps the edits in one list with m_position as the dividing line: entries before it can be
 * undone, entries from it on redone. Undo and redo only move the position and hand out the entry;
 * the caller changes the model. Typing in one settings field gathers into a single entry while
 * m_mergeOpen holds.
 */
#include "song_history.h"

namespace {

// The one settings field whose text is all a change changes, if any: typing merges over it.
std::optional<SongField> OnlyField(const SongChange& change)
{
    if (!change.rare || !change.rare->field || change.changesLength() || !change.writes.empty()
        || change.rare->outputName || change.rare->patchTrack || change.rare->songAfter)
        return std::nullopt;
    return change.rare->field;
}

} // namespace

void SongHistory::record(SongChange change)
{
    if (!change.changesSong())
        return;
    m_changes.resize(m_position);
    // Saved at 5, undone to 3, then edited: the entries that led to 5 are gone.
    if (m_savedAt && *m_savedAt > m_position)
        m_savedAt.reset(); // the saved song can no longer be reached
    const std::optional<SongField> field = OnlyField(change);
    // Nothing merges into the entry the saved state ends on, or the text would change while the
    // position still read as saved.
    if (field && m_mergeOpen && !m_changes.empty() && m_savedAt != m_position
        && OnlyField(m_changes.back()) == field) {
        SongChange& last = m_changes.back();
        // The first `before` is kept: "1" to "12" and then "12" to "120" become "1" to "120".
        TextChange& merged = last.rare->fieldText;
        merged.after = std::move(change.rare->fieldText.after);
        last.viewAfter = change.viewAfter;
        if (merged.before == merged.after) {
            m_changes.pop_back(); // typed and taken back: no edit at all
            m_position = m_changes.size();
            m_mergeOpen = false;
        }
        return;
    }
    m_mergeOpen = field.has_value();
    m_changes.push_back(std::move(change));
    m_position = m_changes.size();
}

const SongChange* SongHistory::undo()
{
    m_mergeOpen = false;
    if (!canUndo())
        return nullptr;
    return &m_changes[--m_position];
}

const SongChange* SongHistory::redo()
{
    m_mergeOpen = false;
    if (!canRedo())
        return nullptr;
    return &m_changes[m_position++];
}

void SongHistory::clear()
{
    m_changes.clear();
    m_changes.shrink_to_fit();
    m_position = 0;
    m_savedAt = 0;
    m_mergeOpen = false;
}

std::size_t SongHistory::memoryBytes() const
{
    // Only spare capacity is added here, as each stored change counts its own sizeof.
    std::size_t bytes
        = sizeof(SongHistory) + (m_changes.capacity() - m_changes.size()) * sizeof(SongChange);
    for (const SongChange& c : m_changes)
        bytes += c.memoryBytes();
    return bytes;
}
