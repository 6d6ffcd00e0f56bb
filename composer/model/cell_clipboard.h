#pragma once

#include "song_model.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Cells on the clipboard, as text in the song file's own cell notation, so that a selection
// pastes into another song, another running program or a text editor and back:
//
//   Tarnvel Ombrix Cells 1     the form and its version
//   Size 4 2                   the block's steps and tracks
//   0 C3v20 .                  one line per step that holds anything: the step within the
//   2 off F#2x047              block and its tracks' cells, as a song file writes them
//   End
//
// The lines end in a line feed; a text editor's carriage returns, byte order mark and a last
// line without its line feed read the same.
inline constexpr std::string_view kCellClipboardFirstLine = "Tarnvel Ombrix Cells 1";
inline constexpr std::int32_t kMaxClipboardTracks = 64;

// A block of cells: steps x tracks, each cell a value per column, step-major.
struct CellBlock {
    std::int32_t steps = 0;
    std::int32_t tracks = 0;
    std::vector<std::int32_t> values;

    std::int32_t value(std::int32_t step, std::int32_t track, CellColumn column) const
    {
        return values[(static_cast<std::size_t>(step) * static_cast<std::size_t>(tracks)
                          + static_cast<std::size_t>(track))
                * kCellColumns
            + static_cast<std::size_t>(column)];
    }
    std::int32_t& value(std::int32_t step, std::int32_t track, CellColumn column)
    {
        return values[(static_cast<std::size_t>(step) * static_cast<std::size_t>(tracks)
                          + static_cast<std::size_t>(track))
                * kCellColumns
            + static_cast<std::size_t>(column)];
    }
    bool emptyCell(std::int32_t step, std::int32_t track) const;
};

// The selection's cells (steps past the song's end are empty).
CellBlock CellBlockOf(const SongModel& model, const SongSelection& selection);

std::string CellClipboardText(const CellBlock& block);

struct CellClipboardRead {
    bool ok = false;
    CellBlock block;
    std::string error; // why the text is no block of cells, for the status bar
};

// Reads clipboard text for tracks of `kinds` (the block's first track on kinds[0]): each cell
// as such a track takes it (a track beyond them as any track would). Anything else (text from
// elsewhere, a broken or too large block, a cell its track cannot hold) is refused with the
// reason.
CellClipboardRead ReadCellClipboard(
    std::string_view text, const std::vector<TrackKind>& kinds = {});
