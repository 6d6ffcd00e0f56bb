#pragma once

#include "chip_timeline.h"
#include "vgm_writer.h"

// A VGM 1.50 file for the YM2612 and the PSG that plays a timeline: its set-up writes, then
// kSetUpSettleSamples of wait (the song's time 0, VgmResult::songStart), then each tick's
// writes at tick × 735 samples from there (0x52/0x53 for the YM2612's ports, 0x50 for the PSG), the
// samples in one data block and each DAC play streamed from it (0xE0 seek, 0x8n write-and-wait),
// and the song's end after totalTicks. Fails only when the song is too long for the format's 32-bit
// sample count.
VgmResult WriteTimelineVgm(const ChipTimeline& timeline);
