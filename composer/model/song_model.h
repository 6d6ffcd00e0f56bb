#pragma once

#include "chip/chip_song.h"
#include "patch/fm_patch.h"
#include "song/module1.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct SongChange;

// What a track plays (TrackKind, chip/chip_song.h: FM, PSG tone, noise, samples) decides how
// the track is built and which of a cell's columns it uses.

// The values a cell holds, one per column. Every cell has every column; a track kind that has
// no use for one leaves it 0. A new column is a new entry here, before Count.
// Volume, Effect and Noise hold chip/cell_values.h's values (0 none).
enum class CellColumn : std::uint8_t { Note, Volume, Effect, Noise, Count };
constexpr std::size_t kCellColumns = static_cast<std::size_t>(CellColumn::Count);

struct Track {
    TrackKind kind = TrackKind::Fm;
    FmPatch patch = kDefaultPatch; // an FM track's voice
    // The song file holds a line for the patch even though it is the default one: a file read
    // so saves back with its line. (A patch other than the default always has its line.)
    bool patchLine = false;

    bool operator==(const Track&) const = default;
};

// The three song settings, as their fields' texts.
enum class SongField : std::uint8_t { Intro, Breaks, Tempo };
constexpr std::size_t kSongFields = 3;

// A rectangle of steps x tracks marked for the block edits (song_block_commands.h): `steps`
// steps from `firstStep`, `tracks` tracks from `firstTrack`. No steps: nothing selected.
struct SongSelection {
    std::int32_t firstStep = 0;
    std::int32_t steps = 0;
    std::int32_t firstTrack = 0;
    std::int32_t tracks = 0;

    bool empty() const { return steps <= 0 || tracks <= 0; }
    std::int32_t endStep() const { return firstStep + steps; }
    std::int32_t endTrack() const { return firstTrack + tracks; }
    bool operator==(const SongSelection&) const = default;
};

// Where the song is looked at: the first visible step, and the cursor's step and row (a track
// 0..tracks-1, or the effects row, numbered as the track count).
struct SongView {
    std::int32_t firstVisibleStep = 0;
    std::int32_t cursorStep = 0;
    std::int32_t cursorRow = 0;

    bool operator==(const SongView&) const = default;
};

// The whole composer song, widget-free: the tracks, the grid of tracks x steps (each cell a
// value per column), the settings texts, the output name and the view. Only change records
// change it (apply, revert): every edit is a command that returns one (song_commands.h).
class SongModel {
public:
    // The longest song and the last first visible step: the song grid's limits, which the song
    // file keeps too.
    static constexpr std::int32_t kMaxLength = Module1::kMaxSongLength;
    static constexpr std::int32_t kMaxFirstVisibleStep = Module1::kMaxFirstVisibleStep;

    // The empty song: six FM tracks with the default patch, one empty step, Intro "0",
    // Breaks "4", Tempo "5", no output name, the cursor on track 1 of step 0, 16 steps on view.
    SongModel();

    std::int32_t trackCount() const { return static_cast<std::int32_t>(m_tracks.size()); }
    const Track& track(std::int32_t t) const { return m_tracks[static_cast<std::size_t>(t)]; }
    const std::vector<Track>& tracks() const { return m_tracks; }
    std::int32_t effectsRow() const { return trackCount(); }

    std::int32_t length() const { return m_length; }
    std::int32_t cell(
        std::int32_t track, std::int32_t step, CellColumn column = CellColumn::Note) const
    {
        return m_cells[index(track, step, column)];
    }

    const std::string& field(SongField f) const { return m_fields[static_cast<std::size_t>(f)]; }
    const std::string& outputName() const { return m_outputName; }
    // The song's samples and which note plays which (the sample track's drum kit).
    const std::vector<ChipSample>& samples() const { return m_samples; }
    const DrumKit& kit() const { return m_kit; }
    // Lines of song-file keys that no part of the model reads, kept as their texts.
    const std::map<std::string, std::string>& otherFacts() const { return m_otherFacts; }
    // The step playback goes back to after the song's last step, or kNoLoop (play once). A
    // loop step at or past the song's end plays as no loop.
    static constexpr std::int32_t kNoLoop = -1;
    std::int32_t loopStep() const { return m_loopStep; }

    const SongView& view() const { return m_view; }
    // The selection, part of the view: not saved, and no edit of its own.
    const SongSelection& selection() const { return m_selection; }
    std::int32_t cursorColumn() const { return m_view.cursorStep - m_view.firstVisibleStep; }
    // How many steps the window shows; not part of the song, and no edit.
    std::int32_t visibleSteps() const { return m_visibleSteps; }
    // The first visible step stops where the last visible step is the song's last possible.
    std::int32_t maxFirstVisibleStep() const;
    // Sets the steps on view (at least 1), moving the view only as far as the cursor stays
    // on it. Not an edit: the window calls it when it is resized.
    void setVisibleSteps(std::int32_t steps);

    // Makes the change (the model must be as the change found it).
    void apply(const SongChange& change);
    // Undoes it: the song as it was before, the view where the change can be seen (as before
    // when the change dropped steps, so the step comes back on view, otherwise as after).
    void revert(const SongChange& change);

    // Everything but the view and the visible steps.
    bool sameSong(const SongModel& other) const;
    bool operator==(const SongModel& other) const
    {
        return sameSong(other) && m_view == other.m_view && m_selection == other.m_selection;
    }

    // For building a model from a song file (song_model_file.h) only.
    struct Parts {
        std::vector<Track> tracks;
        std::int32_t length = 1;
        std::vector<std::int32_t> cells; // step-major, tracks x kCellColumns values per step
        std::array<std::string, kSongFields> fields;
        std::string outputName;
        std::map<std::string, std::string> otherFacts;
        std::int32_t loopStep = kNoLoop;
        std::vector<ChipSample> samples;
        DrumKit kit;
        SongView view;
    };
    // The parts of this song, to build another from (adding tracks, samples).
    Parts parts() const;
    explicit SongModel(Parts parts);

private:
    std::size_t stride() const { return m_tracks.size() * kCellColumns; }
    std::size_t index(std::int32_t track, std::int32_t step, CellColumn column) const
    {
        assert(track >= 0 && track < trackCount() && step >= 0 && step < m_length);
        return static_cast<std::size_t>(step) * stride()
            + static_cast<std::size_t>(track) * kCellColumns + static_cast<std::size_t>(column);
    }
    void setLength(std::int32_t length);
    void setView(const SongView& view);
    void applyParts(const SongChange& change, bool forward);

    std::vector<Track> m_tracks;
    std::int32_t m_length = 1;
    std::vector<std::int32_t> m_cells;
    std::array<std::string, kSongFields> m_fields { "0", "4", "5" };
    std::string m_outputName;
    std::map<std::string, std::string> m_otherFacts;
    std::int32_t m_loopStep = kNoLoop;
    std::vector<ChipSample> m_samples;
    DrumKit m_kit;
    SongView m_view;
    SongSelection m_selection;
    std::int32_t m_visibleSteps = 16;
};
