/*
 * Turns a song into VGM through WriteVgm, and builds a single note as a two-word song so that it
 * takes the same path.
 */
#include "playback_vgm.h"

#include "song/track_channels.h"

#include <cmath>

namespace {

PlacedWord Placed(std::int32_t word, std::int32_t delayFrames)
{
    PlacedWord placed;
    placed.word = DecodeWord(word);
    // Replaces whatever delay the word's own bits decode to.
    placed.word.delaySteps = delayFrames; // at one frame a step
    return placed;
}

} // namespace

VgmResult PlaybackVgm(const MusicFile& song, const SongPatches& patches)
{
    return WriteVgm(song, patches);
}

VgmResult NoteVgm(std::int32_t track, std::int32_t octave, std::int32_t semitone,
    const FmPatch& patch, double holdSeconds, double releaseSeconds)
{
    MusicFile note;
    note.readable = true;
    note.header.tempo = { 1, 2, 4 }; // one frame of 1/60 s a step
    const std::int32_t channel = ChannelFieldOfTrack(track - 1);
    // The semitone must be 0..11 so that 4 + semitone stays within the low four bits: octave 4,
    // semitone 9 on channel field 0 gives 512 + 13 = 525.
    const std::int32_t noteWord = (octave & 7) << 7 | channel << 4 | (4 + semitone);
    const auto hold = static_cast<std::int32_t>(std::lround(holdSeconds * 60));
    const auto release = static_cast<std::int32_t>(std::lround(releaseSeconds * 60));
    note.words.push_back(Placed(noteWord, hold));
    note.words.push_back(Placed(channel << 4, release)); // key-off
    note.totalSteps = hold + release;
    SongPatches patches = kDefaultPatches;
    patches[static_cast<std::size_t>(track - 1)] = patch;
    return WriteVgm(note, patches);
}
