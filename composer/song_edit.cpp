/*
 * Computes the difference between two songs and applies it in either direction. DiffSongs fills a
 * SongEdit with both the old and the new value of what changed; UndoEdit and RedoEdit pass it to
 * Apply, which writes one side or the other, and then set the view separately. An edit holds
 * differences only, so it must be applied to a song in the state on its opposite side: undo needs
 * the song as it was after the edit, redo as it was before.
 */
#include "song_edit.h"

#include <algorithm>

namespace {

// Equal texts give no value, so changesSong() and onlyField() can take the mere presence of a text
// as a change.
std::optional<SongEdit::Text> TextChange(const std::string& before, const std::string& after)
{
    if (before == after)
        return std::nullopt;
    return SongEdit::Text { before, after };
}

// A cell past the end reads as 0, the same value Apply fills new cells with, so songs of different
// lengths compare cell by cell.
std::int32_t CellAt(const SongDocument& song, std::size_t index)
{
    return index < song.cells.size() ? song.cells[index] : 0;
}

void SetFact(SongDocument& song, const std::string& key, const std::optional<std::string>& value)
{
    if (value)
        song.extraFacts[key] = *value;
    else
        song.extraFacts.erase(key);
}

// The song parts of `edit` in one direction: length first, then the cells, then the texts.
void Apply(SongDocument& song, const SongEdit& edit, bool forward)
{
    // Resizing comes before the cell writes. Going from 4 steps to 3 with 6 tracks cuts 24 cells
    // to 18, and the bounds check skips the recorded cells 18 to 23. Undoing it grows the grid
    // back to 24 with zeros first, so those cells exist again when their old values are written.
    const std::int32_t length = forward ? edit.lengthAfter : edit.lengthBefore;
    song.length = length;
    song.cells.resize(static_cast<std::size_t>(length) * Module1::kTracks, 0);
    for (const SongEdit::Cell& c : edit.cells)
        if (static_cast<std::size_t>(c.index) < song.cells.size())
            song.cells[static_cast<std::size_t>(c.index)] = forward ? c.after : c.before;
    const auto text = [forward](std::string& field, const std::optional<SongEdit::Text>& t) {
        if (t)
            field = forward ? t->after : t->before;
    };
    text(song.intro, edit.intro);
    text(song.breaks, edit.breaks);
    text(song.tempo, edit.tempo);
    text(song.outputFile, edit.outputFile);
    // A side without a value erases the key, so a fact that was absent becomes absent again, not
    // an empty string.
    for (const auto& [key, change] : edit.facts)
        SetFact(song, key, forward ? change.second : change.first);
    for (const SongEdit::Patch& p : edit.patches) {
        const auto t = static_cast<std::size_t>(p.track);
        song.patches[t] = forward ? p.after : p.before;
        song.patchLines[t] = forward ? p.lineAfter : p.lineBefore;
    }
}

} // namespace

bool SongEdit::changesSong() const
{
    return !cells.empty() || lengthBefore != lengthAfter || intro || breaks || tempo || outputFile
        || !facts.empty() || !patches.empty();
}

SongEdit::Field SongEdit::onlyField() const
{
    if (!cells.empty() || lengthBefore != lengthAfter || outputFile || !facts.empty()
        || !patches.empty())
        return Field::None;
    // Two changed texts count as None, because a merge carries over one field only.
    const int count = (intro ? 1 : 0) + (breaks ? 1 : 0) + (tempo ? 1 : 0);
    if (count != 1)
        return Field::None;
    return intro ? Field::Intro : breaks ? Field::Breaks : Field::Tempo;
}

std::size_t SongEdit::memoryBytes() const
{
    // Counts capacities, not sizes, as the spare room is allocated too. The cells, patches and
    // strings are added to the fixed size of the struct; each fact adds a flat 64 bytes besides
    // its strings.
    std::size_t bytes
        = sizeof(SongEdit) + cells.capacity() * sizeof(Cell) + patches.capacity() * sizeof(Patch);
    for (const Patch& p : patches)
        bytes += p.before.name.capacity() + p.after.name.capacity();
    for (const auto* t : { &intro, &breaks, &tempo, &outputFile })
        if (*t)
            bytes += (*t)->before.capacity() + (*t)->after.capacity();
    for (const auto& [key, change] : facts)
        bytes += 64 + key.capacity() + (change.first ? change.first->capacity() : 0)
            + (change.second ? change.second->capacity() : 0);
    return bytes;
}

SongEdit::View ViewOf(const SongDocument& song)
{
    return { song.firstVisibleStep, song.cursorCol, song.cursorRow };
}

void SetView(SongDocument& song, const SongEdit::View& view)
{
    song.firstVisibleStep = view.firstVisibleStep;
    song.cursorCol = view.cursorCol;
    song.cursorRow = view.cursorRow;
}

bool SongsDiffer(const SongDocument& a, const SongDocument& b)
{
    return a.length != b.length || a.cells != b.cells || a.intro != b.intro || a.breaks != b.breaks
        || a.tempo != b.tempo || a.outputFile != b.outputFile || a.extraFacts != b.extraFacts
        || a.patches != b.patches || a.patchLines != b.patchLines;
}

SongEdit DiffSongs(const SongDocument& before, const SongDocument& after)
{
    SongEdit edit;
    edit.lengthBefore = before.length;
    edit.lengthAfter = after.length;
    edit.viewBefore = ViewOf(before);
    edit.viewAfter = ViewOf(after);
    if (before.cells != after.cells) {
        // Runs over the longer grid, so the cells of dropped steps are recorded with 0 as their
        // new value. A dropped cell that was already 0 needs no entry, since growing the grid
        // restores it.
        const std::size_t n = std::max(before.cells.size(), after.cells.size());
        for (std::size_t i = 0; i < n; ++i) {
            const std::int32_t b = CellAt(before, i);
            const std::int32_t a = CellAt(after, i);
            if (a != b)
                edit.cells.push_back({ static_cast<std::int32_t>(i), b, a });
        }
        // memoryBytes() counts capacity, so the slack left by push_back would weigh on each edit.
        edit.cells.shrink_to_fit();
    }
    edit.intro = TextChange(before.intro, after.intro);
    edit.breaks = TextChange(before.breaks, after.breaks);
    edit.tempo = TextChange(before.tempo, after.tempo);
    edit.outputFile = TextChange(before.outputFile, after.outputFile);
    for (std::size_t t = 0; t < before.patches.size(); ++t)
        if (before.patches[t] != after.patches[t] || before.patchLines[t] != after.patchLines[t])
            edit.patches.push_back({ static_cast<std::int32_t>(t), before.patches[t],
                after.patches[t], before.patchLines[t], after.patchLines[t] });
    if (before.extraFacts != after.extraFacts) {
        const auto value = [](const SongDocument& song, const std::string& key) {
            const auto at = song.extraFacts.find(key);
            return at == song.extraFacts.end() ? std::nullopt
                                               : std::optional<std::string>(at->second);
        };
        // Only the keys listed here are compared; a fact needs its key in SongFileExtraKeys() for
        // an edit to carry its change.
        for (const std::string& key : SongFileExtraKeys())
            if (value(before, key) != value(after, key))
                edit.facts[key] = { value(before, key), value(after, key) };
    }
    return edit;
}

void UndoEdit(SongDocument& song, const SongEdit& edit)
{
    Apply(song, edit, false);
    // Undoing a cut from 10 steps to 9 shows the old view, where step 10 returns; undoing a cell
    // change at equal length shows the view after it.
    SetView(song, edit.lengthAfter < edit.lengthBefore ? edit.viewBefore : edit.viewAfter);
}

void RedoEdit(SongDocument& song, const SongEdit& edit)
{
    Apply(song, edit, true);
    SetView(song, edit.viewAfter);
}
