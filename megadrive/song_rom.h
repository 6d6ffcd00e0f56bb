#pragma once

#include "rom_builder.h"

#include "songfile/song_document.h"

#include <string_view>

// A ROM of a song as it stands, as composer mode's "Build ROM..." makes it: the bytes its build
// writes, its six patches, and as title its file's name in capitals (the default title while
// the song has no file).
RomResult BuildSongRom(const SongDocument& song, std::string_view songFilePath, bool loop = false);
