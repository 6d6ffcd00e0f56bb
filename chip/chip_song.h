#pragma once

#include "effect.h"
#include "note_pitch.h"
#include "patch/fm_patch.h"
#include "psg.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A song for the whole chip as the sequencer reads it: tracks of cells, one cell a step,
// a step being `ticksPerStep` ticks of one frame (1/60 s).

enum class TrackKind : std::uint8_t {
    Fm, // an FM channel: `channel` 0..5
    PsgTone, // a PSG square wave: `channel` 0..2
    Noise, // the PSG's noise channel
    Samples, // samples through the DAC, in place of FM channel 6
};

enum class CellNote : std::uint8_t { None, Note, KeyOff };

// "No volume in this cell": the note plays at its default level (FM: the patch's own carrier
// levels; PSG: attenuation 0).
constexpr std::int16_t kNoVolume = -1;

struct ChipCell {
    CellNote note = CellNote::None;
    std::int8_t octave = 0; // 0..7
    std::int8_t semitone = 0; // 0..11 = C .. B
    // FM: the carriers' total level 0..127 (0 the loudest, 0.75 dB a step); PSG: the
    // attenuation 0..15 (2 dB a step, 15 off). Samples take no volume.
    std::int16_t volume = kNoVolume;
    Effect effect;
    NoiseMode noise; // a noise cell's mode, used with its note

    bool operator==(const ChipCell&) const = default;
};

struct ChipTrack {
    TrackKind kind = TrackKind::Fm;
    std::int32_t channel = 0;
    std::int32_t patch = 0; // FM: the patch the track starts with, into ChipSong::patches
    std::vector<ChipCell> cells; // by step; steps past its end are empty
};

// One sample: 8-bit unsigned at kDacRate, 0x80 the middle.
struct ChipSample {
    std::string name;
    std::vector<std::uint8_t> data;

    bool operator==(const ChipSample&) const = default;
};

// Which sample a note on the sample track plays: by note (octave × 12 + semitone). A note
// the kit does not name plays nothing.
using DrumKit = std::map<std::int32_t, std::uint32_t>;

constexpr std::int32_t KitKey(std::int32_t octave, std::int32_t semitone)
{
    return octave * 12 + semitone;
}

struct ChipSong {
    std::int32_t ticksPerStep = 1; // 1..64
    std::int32_t steps = 0;
    std::vector<ChipTrack> tracks;
    std::vector<FmPatch> patches; // the song's patch bank
    std::vector<ChipSample> samples;
    DrumKit kit;
};
