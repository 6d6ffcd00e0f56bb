/*
 * Builds test songs by filling a zeroed grid cell by cell and compiling it to bytes, and makes a
 * patch with one audible operator.
 */
#include "rom_songs.h"

#include "build/music_build.h"
#include "song/cell_codes.h"

FmPatch SinePatch()
{
    FmPatch p;
    p.algorithm = 7;
    p.feedback = 0;
    for (FmOperator& o : p.operators) {
        o = FmOperator {};
        // Total level is an attenuation: 127 is the quietest and 0, given to the last operator
        // below, the loudest.
        o.totalLevel = 127;
        o.firstDecayLevel = 0;
        o.releaseRate = 15;
    }
    p.operators[3].totalLevel = 0;
    return p;
}

std::int32_t Note(std::int32_t octave, std::int32_t semitone)
{
    // Semitone 6 gives letter 3 with a sharp, F sharp; only 0..11 may index the two tables.
    static constexpr std::int32_t kLetters[] = { 0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6 };
    static constexpr std::int32_t kSharps[] = { 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0 };
    return EncodeNote(octave, kLetters[semitone], kSharps[semitone]);
}

Grid::Grid(std::int32_t steps)
{
    song.SongLength = steps;
    song.Song.assign(static_cast<std::size_t>(steps) * Module1::kTracks, 0);
}

Grid& Grid::set(std::int32_t track, std::int32_t step, std::int32_t code)
{
    song.cell(track - 1, step) = code;
    return *this;
}

std::vector<std::uint8_t> ScaleSong()
{
    Grid g(48);
    for (std::int32_t track = 1; track <= 6; ++track) {
        for (std::int32_t semitone = 0; semitone < 12; ++semitone) {
            // Semitone 11 starts at step 44 and is keyed off at 47, the last of the 48 steps.
            g.set(track, 4 * semitone, Note(track + 1, semitone));
            g.set(track, 4 * semitone + 3, kCellKeyOff);
        }
    }
    return CompileToBytes(g.song, 0, 4);
}

std::vector<std::uint8_t> LargestSong()
{
    Grid g(Module1::kMaxSongLength);
    for (std::int32_t step = 0; step < Module1::kMaxSongLength; ++step) {
        for (std::int32_t track = 1; track <= 6; ++track)
            g.set(track, step, Note(6 + step % 2, (step + 2 * track) % 12));
    }
    return CompileToBytes(g.song, 0, 1);
}
