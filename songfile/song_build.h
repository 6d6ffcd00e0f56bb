#pragma once

#include "song_document.h"

#include <cstdint>
#include <vector>

// The bytes "Build Music Data!" writes for a song, made in memory. The Intro and Tempo texts
// are settled as the window's build settles its fields (build/build_settings.h), including a
// typed Tempo that the Tempo rule has not yet held to 1..64.
std::vector<std::uint8_t> BuildSongBytes(const SongDocument& song);
