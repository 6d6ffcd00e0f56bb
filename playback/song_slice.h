#pragma once

#include "player/music_file.h"

#include <cstdint>

// The part of a song from `step` on, to be played without playing what comes before: the
// words whose events sound at or after `step`, led by a rest that waits from `step` to the
// first of them. Notes struck before `step` are not heard. Steps are counted as in
// PlacedWord::step; the slice's own steps start at 0 again. A step at or past the end gives
// an empty slice.
MusicFile SliceFromStep(const MusicFile& file, std::int64_t step);
