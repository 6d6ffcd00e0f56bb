#pragma once

#include "songfile/song_document.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// One change of the song, as the difference between the song before and after it: the cells
// written (with the cells of dropped steps), the length, and each text that changed. It holds
// no copy of the song, so a history of many edits stays small.
struct SongEdit {
    struct Cell {
        std::int32_t index = 0; // step * 6 + track
        std::int32_t before = 0;
        std::int32_t after = 0;
    };
    struct Text {
        std::string before;
        std::string after;
    };
    struct View {
        std::int32_t firstVisibleStep = 0;
        std::int32_t cursorCol = 0;
        std::int32_t cursorRow = 0;
        bool operator==(const View&) const = default;
    };

    std::vector<Cell> cells;
    std::int32_t lengthBefore = 1;
    std::int32_t lengthAfter = 1;
    std::optional<Text> intro;
    std::optional<Text> breaks;
    std::optional<Text> tempo;
    std::optional<Text> outputFile;
    // A track's patch and whether the file holds its line.
    struct Patch {
        std::int32_t track = 0;
        FmPatch before;
        FmPatch after;
        bool lineBefore = false;
        bool lineAfter = false;
    };
    std::vector<Patch> patches;
    // Facts of other subsystems, by key; an absent fact is std::nullopt.
    std::map<std::string, std::pair<std::optional<std::string>, std::optional<std::string>>> facts;
    View viewBefore;
    View viewAfter;

    // Whether the song itself differs (not only the cursor or the view).
    bool changesSong() const;
    enum class Field : std::int8_t { None, Intro, Breaks, Tempo };
    // The one settings field whose text is all that changed, or None: for merging typing.
    Field onlyField() const;
    std::optional<Text>& text(Field field)
    {
        return field == Field::Intro ? intro : field == Field::Breaks ? breaks : tempo;
    }
    // The bytes this edit keeps in memory, for the history's budget.
    std::size_t memoryBytes() const;
};

SongEdit::View ViewOf(const SongDocument& song);
void SetView(SongDocument& song, const SongEdit::View& view);

// The edit that turns `before` into `after`.
SongEdit DiffSongs(const SongDocument& before, const SongDocument& after);

// Whether the song parts (everything but the view) of two documents differ.
bool SongsDiffer(const SongDocument& a, const SongDocument& b);

// Puts the song back as it was before the edit, the view where the change can be seen: as it
// was before when the edit dropped steps (the step comes back on view), otherwise as after.
void UndoEdit(SongDocument& song, const SongEdit& edit);

// Makes the edit again, the view as it was after it.
void RedoEdit(SongDocument& song, const SongEdit& edit);
