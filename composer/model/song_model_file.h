#pragma once

#include "song_model.h"

#include "songfile/song_document.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Song files into and out of the model. The file is the song file of songfile/song_file.h,
// byte for byte: a file that reads saves back identically. Each track's patch comes typed
// from the song file's reader, which reads its line once; nothing reads patch text after.

struct SongModelRead {
    bool ok = false;
    SongModel model; // the song read, when ok
    std::int32_t line = 0; // the first line that refused the file
    std::string reason;
    std::string warning; // one line about skipped lines, or empty
    std::vector<std::string> skippedLines; // each skipped line, as the song file lists them

    // "line 7: ..." for a refused file.
    std::string errorText() const { return "line " + std::to_string(line) + ": " + reason; }
};

SongModelRead ReadSongModel(std::string_view text);
std::string WriteSongModel(const SongModel& model);

// The same over the song file's document, for the parts that build and play a SongDocument.
SongModelRead SongModelOf(const SongDocument& song);
// The view is moved, when the cursor stands past the file's 16 columns of view, so the cursor
// is on the file's last column.
SongDocument SongDocumentOf(const SongModel& model);
