#pragma once

#include "song_document.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The song file: UTF-8 text, one fact per line, every line ending in a line feed. A file saved
// by an editor that begins it with a byte order mark or ends lines in CR LF reads the same; it is
// saved without them.
//
//   Tarnvel Ombrix Song 1          the format and its version
//   Intro 300                      the settings, as their fields' texts
//   Breaks 4
//   Tempo 5
//   Length 18                      steps in the song, 1 to 10015
//   Output music/level1.bin        the build's file, when one was chosen (optional)
//   Patch1 ...                     a track's patch, read once into its typed value, and
//                                  other subsystems' facts (optional, see SongFileExtraKeys)
//   View 0                         the first visible step
//   Cursor 3 0                     the cursor's step and row (0..5 tracks, 6 the effects row)
//   0 C3 . . F#2 . .               one line per step that holds anything: the step and the
//   2 off . . . . .                six tracks' cells, "." empty, "off" a key-off mark
//   End
//
// There is exactly one way to write a song, so a file that reads saves back byte for byte.
// A line with a key this program does not know is skipped (a newer program's fact); any other
// line that breaks the form refuses the whole file.

// The one home of the song file's first line and file name extension: every reader, writer, file
// dialog, recovery copy and message takes them from here.
constexpr const char* kSongFileFirstLine = "Tarnvel Ombrix Song 1";
// Version 2 adds the whole chip (songfile/song_chip.h): after the patches one "Sample" line per
// sample and a "Kit" line (songfile/sample_lines.h); eleven cells a step line (the six FM
// tracks, PSG 1-3, Noise, Samples), each with its volume, effect and noise mode
// (songfile/chip_cell_names.h); the cursor's row 0..10 a track, 11 the effects row. A song
// that uses none of it is written as version 1, byte for byte as before.
constexpr const char* kSongFileFirstLine2 = "Tarnvel Ombrix Song 2";
// The first line without its version: "Tarnvel Ombrix Song ", the start of every version's file.
constexpr std::string_view kSongFileFormatName
    = std::string_view(kSongFileFirstLine)
          .substr(0, std::string_view(kSongFileFirstLine).rfind(' ') + 1);
constexpr const char* kSongFileExtension = ".ombrix";
// Far beyond the largest song (some 300 KB); a bigger file is not a song file.
constexpr std::size_t kMaxSongFileSize = 8 * 1024 * 1024;
// A settings field holds at most this many bytes of text.
constexpr std::size_t kMaxFieldText = 32767;

struct SongFileRead {
    bool ok = false;
    SongDocument song; // the song read, when ok
    std::int32_t line = 0; // the first line that refused the file
    std::string reason;
    std::string warning; // one line about skipped lines, or empty
    std::vector<std::string> skippedLines; // each skipped line: "line 9: \"Key value\""
    bool rewritten = false; // a byte order mark or CR LF line ends, which saving leaves out

    // "line 7: ..." for a refused file.
    std::string errorText() const { return "line " + std::to_string(line) + ": " + reason; }
};

SongFileRead ReadSongFile(std::string_view text);

std::string WriteSongFile(const SongDocument& song);

// Whether the bytes begin like a song file of any version (and not like music data).
bool LooksLikeSongFile(std::string_view text);
