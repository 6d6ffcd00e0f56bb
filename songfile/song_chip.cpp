/*
 * Stores a song's chip cells in two flat arrays that grow as cells are written. The getters and
 * setters turn step, track and column into one index, then share a reader that gives 0 past the
 * end and a writer that grows by whole steps. Clearing empties both arrays but keeps samples, kit
 * and the tracks flag.
 */
#include "song_chip.h"

#include <algorithm>

namespace {

std::int32_t At(const std::vector<std::int32_t>& v, std::size_t i)
{
    return i < v.size() ? v[i] : 0;
}

void Put(std::vector<std::int32_t>& v, std::size_t i, std::size_t perStep, std::int32_t value)
{
    if (i >= v.size()) {
        if (value == 0)
            return;
        // Rounds up to a whole step: index 12 with 5 a step gives 15 entries.
        v.resize((i / perStep + 1) * perStep, 0);
    }
    v[i] = value;
}

std::size_t ValueIndex(ChipColumn column, std::int32_t track, std::int32_t step)
{
    return (static_cast<std::size_t>(step) * kAllTracks + static_cast<std::size_t>(track))
        * kChipColumns
        + static_cast<std::size_t>(column);
}

} // namespace

std::int32_t SongChipPart::note(std::int32_t chipTrack, std::int32_t step) const
{
    return At(m_notes,
        static_cast<std::size_t>(step) * kChipTracks + static_cast<std::size_t>(chipTrack));
}

void SongChipPart::setNote(std::int32_t chipTrack, std::int32_t step, std::int32_t code)
{
    Put(m_notes, static_cast<std::size_t>(step) * kChipTracks + static_cast<std::size_t>(chipTrack),
        kChipTracks, code);
}

std::int32_t SongChipPart::value(ChipColumn column, std::int32_t track, std::int32_t step) const
{
    return At(m_values, ValueIndex(column, track, step));
}

void SongChipPart::setValue(
    ChipColumn column, std::int32_t track, std::int32_t step, std::int32_t v)
{
    Put(m_values, ValueIndex(column, track, step), kAllTracks * kChipColumns, v);
}

void SongChipPart::clearCells()
{
    m_notes.clear();
    m_values.clear();
}

bool SongChipPart::inUse() const
{
    // Cells set back to 0 stay stored, so values are tested, not sizes.
    const auto nonZero = [](std::int32_t v) { return v != 0; };
    return tracks || !samples.empty() || !kit.empty()
        || std::any_of(m_notes.begin(), m_notes.end(), nonZero)
        || std::any_of(m_values.begin(), m_values.end(), nonZero);
}
