#pragma once

#include "song_model.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// One value a change writes: its cell and column, and the value before and after. A cell of a
// step the change drops is listed with `after` 0 when it held something, so that undoing can
// put it back.
struct CellValueWrite {
    std::int32_t step = 0;
    std::int16_t track = 0;
    CellColumn column = CellColumn::Note;
    std::int32_t before = 0;
    std::int32_t after = 0;

    bool operator==(const CellValueWrite&) const = default;
};

struct TextChange {
    std::string before;
    std::string after;

    bool operator==(const TextChange&) const = default;
};

// Everything one edit does to the song and the view, computed from the state before:
// applying it makes the edit, reverting it undoes the edit exactly. It holds what changed and
// no copy of the song (only a whole-song restore holds the two songs).
struct SongChange {
    // The rarer parts, on the heap only when used, so a cell edit stays small.
    struct Rare {
        std::optional<SongField> field;
        TextChange fieldText;
        std::optional<TextChange> outputName;
        std::optional<std::int32_t> patchTrack;
        Track trackBefore;
        Track trackAfter;
        // The loop step before and after.
        std::optional<std::pair<std::int32_t, std::int32_t>> loopStep;
        // A whole song put in place (open, restore).
        std::unique_ptr<SongModel> songBefore;
        std::unique_ptr<SongModel> songAfter;
    };

    SongView viewBefore;
    SongView viewAfter;
    SongSelection selectionBefore;
    SongSelection selectionAfter;
    std::int32_t lengthBefore = 1;
    std::int32_t lengthAfter = 1;
    std::vector<CellValueWrite> writes;
    std::unique_ptr<Rare> rare;
    // A grid command whose whole grid is to be redrawn (not only its written cells).
    bool fullRedraw = false;

    SongChange() = default;
    SongChange(SongChange&&) noexcept = default;
    SongChange& operator=(SongChange&&) noexcept = default;
    SongChange(const SongChange& other);
    SongChange& operator=(const SongChange& other);
    ~SongChange();

    Rare& rareParts();

    // What changed, for a view to repaint only that.
    bool changesView() const
    {
        return viewAfter != viewBefore || selectionAfter != selectionBefore;
    }
    bool changesLength() const { return lengthAfter != lengthBefore; }
    std::optional<SongField> changedField() const { return rare ? rare->field : std::nullopt; }
    std::optional<std::int32_t> changedPatchTrack() const
    {
        return rare ? rare->patchTrack : std::nullopt;
    }
    bool changesOutputName() const { return rare && rare->outputName; }
    bool replacesSong() const { return rare && rare->songAfter; }
    // Whether the song itself changes (not only the view): what undo keeps.
    bool changesSong() const;
    // Whether anything happens at all.
    bool acts() const { return changesSong() || changesView() || fullRedraw; }
    // The bytes this change keeps in memory, for the history's budget.
    std::size_t memoryBytes() const;

    bool operator==(const SongChange& other) const;
};
