/*
 * Moves the song from state to state by change records and keeps its cells in one flat, step-major
 * array. Applying and reverting share one routine that takes the after or the before half of each
 * stored value; the callers then set view and selection. Records hold results, not operations, so
 * they must be applied in the order made and reverted in the opposite order. The asserts catch
 * only a length that does not match.
 */
#include "song_model.h"

#include "song_change.h"

#include <algorithm>

namespace {

constexpr std::int32_t kFmTracks = 6;

} // namespace

// stride() reads m_tracks, which is ready because it is declared before m_cells; 6 tracks of 4
// columns give 24 zeros for the one step.
SongModel::SongModel()
    : m_tracks(kFmTracks)
    , m_cells(stride(), 0)
{
}

SongModel::SongModel(Parts parts)
    : m_tracks(std::move(parts.tracks))
    , m_length(parts.length)
    , m_cells(std::move(parts.cells))
    , m_fields(std::move(parts.fields))
    , m_outputName(std::move(parts.outputName))
    , m_otherFacts(std::move(parts.otherFacts))
    , m_loopStep(parts.loopStep)
    , m_samples(std::move(parts.samples))
    , m_kit(std::move(parts.kit))
    , m_view(parts.view)
{
    assert(m_length >= 1 && m_cells.size() == static_cast<std::size_t>(m_length) * stride());
}

std::int32_t SongModel::maxFirstVisibleStep() const
{
    return std::max(0, std::min(kMaxFirstVisibleStep, kMaxLength - m_visibleSteps));
}

void SongModel::setVisibleSteps(std::int32_t steps)
{
    m_visibleSteps = std::max(1, steps);
    // The cursor stays on view: the view moves right up to it, or left to the first allowed.
    SongView view = m_view;
    view.firstVisibleStep = std::min(view.firstVisibleStep, maxFirstVisibleStep());
    // With 10 steps on view from step 0 and the cursor on 15, the view starts at 15 - 10 + 1 = 6
    // and the cursor is in the last column.
    if (view.cursorStep - view.firstVisibleStep >= m_visibleSteps)
        view.firstVisibleStep = view.cursorStep - m_visibleSteps + 1;
    if (view.cursorStep < view.firstVisibleStep)
        view.cursorStep = view.firstVisibleStep;
    m_view = view;
}

void SongModel::setLength(std::int32_t length)
{
    assert(length >= 1 && length <= kMaxLength);
    m_length = length;
    // Steps lie one after another, so a resize adds or drops cells at the end and leaves the
    // others at their index.
    m_cells.resize(static_cast<std::size_t>(length) * stride(), 0);
}

void SongModel::setView(const SongView& view) { m_view = view; }

void SongModel::applyParts(const SongChange& change, bool forward)
{
    if (change.replacesSong()) {
        const SongModel& song = forward ? *change.rare->songAfter : *change.rare->songBefore;
        const std::int32_t visible = m_visibleSteps;
        *this = song;
        m_visibleSteps = visible;
        return;
    }
    // The length comes first, because writes into steps that are added or come back need their
    // cells to exist.
    setLength(forward ? change.lengthAfter : change.lengthBefore);
    const auto write = [this](const CellValueWrite& w, std::int32_t value) {
        if (w.step < m_length) // the cells of a dropped step went with it
            m_cells[index(w.track, w.step, w.column)] = value;
    };
    if (forward) {
        for (const CellValueWrite& w : change.writes)
            write(w, w.after);
    } else {
        // Backwards, so that a cell written twice, 0 to 5 and then 5 to 7, ends at 0; forwards it
        // would end at 5.
        for (auto w = change.writes.rbegin(); w != change.writes.rend(); ++w)
            write(*w, w->before);
    }
    if (!change.rare)
        return;
    const SongChange::Rare& rare = *change.rare;
    if (rare.field)
        m_fields[static_cast<std::size_t>(*rare.field)]
            = forward ? rare.fieldText.after : rare.fieldText.before;
    if (rare.outputName)
        m_outputName = forward ? rare.outputName->after : rare.outputName->before;
    if (rare.patchTrack)
        m_tracks[static_cast<std::size_t>(*rare.patchTrack)]
            = forward ? rare.trackAfter : rare.trackBefore;
    if (rare.loopStep)
        m_loopStep = forward ? rare.loopStep->second : rare.loopStep->first;
}

void SongModel::apply(const SongChange& change)
{
    assert(change.replacesSong() || m_length == change.lengthBefore);
    applyParts(change, true);
    setView(change.viewAfter);
    m_selection = change.selectionAfter;
}

void SongModel::revert(const SongChange& change)
{
    assert(change.replacesSong() || m_length == change.lengthAfter);
    applyParts(change, false);
    m_selection = change.selectionBefore;
    // After a whole-song replacement viewAfter belongs to the song just removed and may point past
    // this one's end.
    setView(change.lengthAfter < change.lengthBefore || change.replacesSong() ? change.viewBefore
                                                                              : change.viewAfter);
}

bool SongModel::sameSong(const SongModel& other) const
{
    return m_tracks == other.m_tracks && m_length == other.m_length && m_cells == other.m_cells
        && m_fields == other.m_fields && m_outputName == other.m_outputName
        && m_otherFacts == other.m_otherFacts && m_samples == other.m_samples
        && m_kit == other.m_kit && m_loopStep == other.m_loopStep;
}

SongModel::Parts SongModel::parts() const
{
    // Selection and visible steps are left out: a model built from these parts starts with nothing
    // selected and 16 steps on view.
    Parts p;
    p.tracks = m_tracks;
    p.length = m_length;
    p.cells = m_cells;
    p.fields = m_fields;
    p.outputName = m_outputName;
    p.otherFacts = m_otherFacts;
    p.loopStep = m_loopStep;
    p.samples = m_samples;
    p.kit = m_kit;
    p.view = m_view;
    return p;
}
