#pragma once

#include "song_document.h"

#include <cstdint>
#include <string>
#include <vector>

// The bytes "Build Music Data!" writes for a song, made in memory. The Intro and Tempo texts
// are read as the window's build reads its fields, including a typed Tempo that the Tempo
// rule has not yet held to 1..64.
std::vector<std::uint8_t> BuildSongBytes(const SongDocument& song);

// The Tempo field's text after a build of this text (a tempo that read 0 or 64 shows "64").
std::string TempoTextAfterBuild(const std::string& tempo);
