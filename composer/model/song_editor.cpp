/*
 * Carries a change through in a fixed order: put it on the model, record it if the song itself
 * changed, then tell the listener. Undo and redo first let the history move its position, then
 * revert or apply the entry it hands back.
 */
#include "song_editor.h"

#include "song_commands.h"

#include "editor/grid_commands.h"

bool SongEditor::run(SongChange change)
{
    if (!change.acts())
        return false;
    m_model.apply(change);
    if (!change.changesSong()) {
        tell(change, Direction::Applied);
        return true;
    }
    // The history first, so that the listener sees the song's undo state with this change.
    const SongChange told = change;
    // record() may merge the change into the step before, so the listener gets the copy, which
    // holds just this edit.
    m_history.record(std::move(change));
    tell(told, Direction::Applied);
    return true;
}

bool SongEditor::undo()
{
    const SongChange* change = m_history.undo();
    if (!change)
        return false;
    m_model.revert(*change);
    tell(*change, Direction::Reverted);
    return true;
}

bool SongEditor::redo()
{
    const SongChange* change = m_history.redo();
    if (!change)
        return false;
    m_model.apply(*change);
    tell(*change, Direction::Applied);
    return true;
}

bool SongEditor::enterNoteAndAdvance(std::int32_t code)
{
    SongChange entry = SongNoteCommand(m_model, code);
    const bool entered = !entry.writes.empty();
    m_history.breakMerge();
    run(std::move(entry));
    // Built only now, as a change must be computed from the state it is applied to, here the one
    // with the note in it.
    run(SongKeyCommand(m_model, kKeyRight, kModifierHeld));
    return entered;
}

void SongEditor::replaceSong(const SongModel& song)
{
    run(SongRestoreCommand(m_model, song));
    // Drops the step run() just recorded, and the two song copies in it.
    m_history.clear();
}

void SongEditor::setVisibleSteps(std::int32_t steps)
{
    const SongView before = m_model.view();
    m_model.setVisibleSteps(steps);
    if (m_model.view() != before) {
        // Both selections stay default and so equal; only the view reads as changed.
        SongChange moved;
        moved.viewBefore = before;
        moved.viewAfter = m_model.view();
        moved.lengthBefore = moved.lengthAfter = m_model.length();
        tell(moved, Direction::Applied);
    }
}

void SongEditor::tell(const SongChange& change, Direction direction) const
{
    if (m_listener)
        m_listener(change, direction);
}
