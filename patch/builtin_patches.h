#pragma once

#include "fm_patch.h"

#include <span>

// Named starting points for a track's voice: "Piano" (the default patch), "Bass", "Brass",
// "Strings", "Bell", "Organ", "Lead" and "Percussion". Each is in range, plays on both
// speakers and leaves the LFO alone, so it sounds the same on every channel.
std::span<const FmPatch> BuiltInPatches();
