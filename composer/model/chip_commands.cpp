/*
 * Works out edits of the song's chip tracks, cell values and samples as changes, leaving the model
 * as it is. Adding tracks or replacing samples copies the song's parts, alters the copy and hands
 * over a whole new song through SongReplaced, while a cell value is a single write. An edit that
 * would alter nothing comes back as NoSongChange. NoteRefusal makes no change and only answers
 * whether a note fits its track.
 */
#include "chip_commands.h"

#include "song_commands.h"

#include "chip/grid_cell.h"
#include "chip/psg.h"
#include "songfile/song_chip.h"

#include <algorithm>

namespace {

// The song made of `parts`, as a change that puts it in place of `model` (the view staying).
SongChange SongReplaced(const SongModel& model, SongModel::Parts parts)
{
    // The change holds complete copies of the song before and after, unlike the per-cell writes of
    // smaller edits.
    SongChange change = NoSongChange(model);
    SongChange::Rare& rare = change.rareParts();
    rare.songBefore = std::make_unique<SongModel>(model);
    rare.songAfter = std::make_unique<SongModel>(std::move(parts));
    change.fullRedraw = true;
    return change;
}

} // namespace

SongChange SongChipTracksCommand(const SongModel& model)
{
    if (model.trackCount() >= kAllTracks)
        return NoSongChange(model);
    SongModel::Parts parts = model.parts();
    // Cells lie step by step, so more tracks widen every step's row and the old cells cannot stay
    // where they are: step 2's row moves from 2 * before to 2 * after. The new tracks' cells keep
    // the zeros.
    const auto before = static_cast<std::size_t>(model.trackCount()) * kCellColumns;
    const auto after = static_cast<std::size_t>(kAllTracks) * kCellColumns;
    std::vector<std::int32_t> cells(static_cast<std::size_t>(model.length()) * after, 0);
    for (std::size_t step = 0; step < static_cast<std::size_t>(model.length()); ++step)
        std::copy_n(parts.cells.begin() + static_cast<std::ptrdiff_t>(step * before), before,
            cells.begin() + static_cast<std::ptrdiff_t>(step * after));
    parts.cells = std::move(cells);
    for (std::int32_t t = model.trackCount(); t < kAllTracks; ++t) {
        Track track;
        track.kind = KindOfTrack(t);
        parts.tracks.push_back(track);
    }
    // The cursor on the effects row stays on it.
    if (parts.view.cursorRow == model.effectsRow())
        parts.view.cursorRow = kAllTracks;
    SongChange change = SongReplaced(model, std::move(parts));
    // The effects row has moved down with the new tracks, so the view has to come from the new
    // song; `parts` has been moved from by now.
    change.viewAfter = change.rare->songAfter->view();
    return change;
}

SongChange SongCellValueCommand(const SongModel& model, std::int32_t track, std::int32_t step,
    CellColumn column, std::int32_t value)
{
    // A track or step outside the song gives an empty change, not an error. The value is taken as
    // given.
    SongChange change = NoSongChange(model);
    if (column == CellColumn::Note || track < 0 || track >= model.trackCount() || step < 0
        || step >= model.length())
        return change;
    const std::int32_t before = model.cell(track, step, column);
    if (before != value)
        change.writes.push_back({ step, static_cast<std::int16_t>(track), column, before, value });
    return change;
}

SongChange SongSamplesCommand(const SongModel& model, std::vector<ChipSample> samples, DrumKit kit)
{
    // Compared before anything is moved, so that setting the same samples and kit does not replace
    // the song.
    if (samples == model.samples() && kit == model.kit())
        return NoSongChange(model);
    SongModel::Parts parts = model.parts();
    parts.samples = std::move(samples);
    parts.kit = std::move(kit);
    return SongReplaced(model, std::move(parts));
}

// Only PSG tone tracks can refuse. A track out of range, another kind of track, or a code that is
// no note, such as a key off, gives an empty reason.
std::string NoteRefusal(const SongModel& model, std::int32_t track, std::int32_t code)
{
    if (track < 0 || track >= model.trackCount() || model.track(track).kind != TrackKind::PsgTone)
        return {};
    const ChipCell cell = ChipCellOfCode(code);
    if (cell.note != CellNote::Note)
        return {};
    return PsgNoteDivider(cell.octave, cell.semitone).refusal;
}
