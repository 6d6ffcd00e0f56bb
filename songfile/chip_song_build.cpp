/*
 * Flattens a song document into the track list the chip's sequencer plays. Tempo, patches, samples
 * and kit are copied over first, then each track is filled step by step from the grid and the chip
 * columns. FM tracks come first, so the track number t also decides where a cell's note is found.
 */
#include "chip_song_build.h"

#include "build/build_settings.h"
#include "build/header_bytes.h"
#include "chip/cell_values.h"
#include "chip/grid_cell.h"

ChipSong ChipSongOf(const SongDocument& song)
{
    ChipSong chip;
    std::string tempo = song.tempo;
    const std::int32_t frames = TempoBytes(SettleBuildTempo(tempo))[0];
    chip.ticksPerStep = frames == 0 ? 64 : frames; // a T byte of 0 is 64
    chip.steps = song.length;
    chip.patches.assign(song.patches.begin(), song.patches.end());
    chip.samples = song.chip.samples;
    chip.kit = song.chip.kit;
    const std::int32_t tracks = song.chip.tracks ? kAllTracks : kFmTracks;
    for (std::int32_t t = 0; t < tracks; ++t) {
        ChipTrack track;
        track.kind = KindOfTrack(t);
        // Channels count from 0 again after the FM tracks, so track kFmTracks gets channel 0.
        track.channel = t < kFmTracks ? t : t - kFmTracks;
        track.patch = t < kFmTracks ? t : 0;
        track.cells.resize(static_cast<std::size_t>(song.length));
        for (std::int32_t step = 0; step < song.length; ++step) {
            ChipCell& cell = track.cells[static_cast<std::size_t>(step)];
            // This assigns the whole cell, so volume, effect and noise have to follow it. Notes
            // beyond the FM tracks are indexed from the first of those tracks, while the columns
            // below use the overall number t.
            cell = ChipCellOfCode(
                t < kFmTracks ? song.cell(t, step) : song.chip.note(t - kFmTracks, step));
            cell.volume = VolumeOfValue(song.chip.value(ChipColumn::Volume, t, step));
            cell.effect = EffectOfValue(song.chip.value(ChipColumn::Effect, t, step));
            cell.noise = NoiseOfValue(song.chip.value(ChipColumn::Noise, t, step));
        }
        chip.tracks.push_back(std::move(track));
    }
    return chip;
}

bool UsesWholeChip(const SongDocument& song) { return song.chip.inUse(); }
