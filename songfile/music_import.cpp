#include "music_import.h"

#include "song_build.h"

#include "build/header_bytes.h"
#include "player/music_check.h"
#include "player/music_file.h"
#include "song/cell_codes.h"
#include "song/field_rules.h"

#include <algorithm>

namespace {

constexpr std::int32_t kRestTwoSteps = 0x801;
constexpr std::int32_t kRestFourSteps = 0xC01;

// The build swallows the lead-in word, and with it the delay it had. This is the steps it
// covered: the fewest empty steps before the first event that make the build write exactly the
// rest words found before it (0x801 then k times 0xC01, or k times 0xC01, or none).
std::int64_t LeadInSteps(const std::vector<PlacedWord>& words)
{
    std::size_t i = 0;
    const bool two = i < words.size() && words[i].word.word == kRestTwoSteps;
    if (two)
        ++i;
    std::int64_t fours = 0;
    while (i < words.size() && words[i].word.word == kRestFourSteps)
        ++i, ++fours;
    if (two)
        return 1; // a gap of 4k + 3 keeps 0x801 and k words 0xC01 after a lead-in of 1
    if (fours == 1)
        return 1; // a gap of 5: lead-in of 1, one 0xC01
    return 0; // no rests, or 4k steps (k >= 2) written as k words 0xC01
}

// The Tempo text whose build writes these tempo bytes, or empty when none does: a text the
// build keeps as it stands (no Tempo rule first) and whose bytes these are.
std::string TempoTextOf(const MusicHeader& header)
{
    const std::array<std::int32_t, 3> bytes = header.tempo;
    const double whole = header.framesPerStep();
    const double candidates[] = { whole, bytes[1] / 2.0, bytes[2] / 4.0 };
    for (const double t : candidates)
        if (t > 0 && !TempoNeedsRule(t) && TempoBytes(t) == bytes)
            return BreaksShortForm(t); // the plain number, "5" or "5.5"
    return {};
}

} // namespace

MusicImport SongFromMusicData(std::span<const std::uint8_t> bytes)
{
    MusicImport result;
    const MusicFile file = ReadMusicFile(bytes);
    const CheckResult check = CheckMusicFile(file, bytes.size());
    if (!check.ok) {
        result.error = "not valid music data: " + CheckText(check);
        return result;
    }

    const std::int64_t lead = LeadInSteps(file.words);
    std::int64_t lastStep = -1;
    for (const PlacedWord& p : file.words)
        if (p.word.kind != WordKind::Rest)
            lastStep = std::max(lastStep, p.step + lead);
    if (lastStep >= Module1::kMaxSongLength) {
        result.error = "its events span " + std::to_string(lastStep + 1)
            + " steps, and a song holds at most " + std::to_string(Module1::kMaxSongLength);
        return result;
    }

    SongDocument& song = result.song;
    song.resize(static_cast<std::int32_t>(std::max<std::int64_t>(lastStep + 1, 1)));
    song.intro = std::to_string(file.header.intro);
    song.tempo = TempoTextOf(file.header);
    if (song.tempo.empty()) {
        song.tempo = std::to_string(file.header.framesPerStep());
        result.losses.push_back("Its tempo bytes are not those of one tempo; the Tempo field "
                                "shows "
            + song.tempo + ".");
    }
    std::int64_t doubles = 0;
    for (const PlacedWord& p : file.words) {
        const CommandWord& w = p.word;
        if (w.kind == WordKind::Rest)
            continue;
        const auto step = static_cast<std::int32_t>(p.step + lead);
        std::int32_t& cell = song.cell(w.track - 1, step);
        if (cell != kCellEmpty)
            ++doubles;
        cell = w.kind == WordKind::KeyOff ? kCellKeyOff : NoteOfSemitone(w.octave, w.semitone);
    }

    result.losses.push_back("Empty steps before the first event are kept only as far as its "
                            "rest words keep them, and empty steps after the last event not "
                            "at all.");
    result.losses.push_back("Breaks, the view and the output file's name are not in it.");
    // The build writes no patch: a song played from it sounds each track's default voice.
    result.losses.push_back(
        "The tracks' patches are not in it: every track comes back with the default patch.");
    if (doubles > 0)
        result.losses.push_back(std::to_string(doubles)
            + " events fall on a cell that already holds one; the grid keeps the later.");
    const std::vector<std::uint8_t> rebuilt = BuildSongBytes(song);
    if (!std::equal(rebuilt.begin(), rebuilt.end(), bytes.begin(), bytes.end()))
        result.losses.push_back("The file was not written by this program's build: building "
                                "this song writes other bytes.");
    result.ok = true;
    return result;
}
