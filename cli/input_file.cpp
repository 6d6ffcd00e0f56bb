/*
 * Loads a command's input and brings both kinds of file to one form. ReadInputFile looks at the
 * content, not the file name: plain music data is passed on unchecked, while a song file is parsed
 * and compiled, and also yields its patches, its ChipSong and its loop step. ReadSongPatches runs
 * the same path and keeps only the patches.
 */
#include "input_file.h"

#include "playback/playback_song.h"

#include "output/output_file.h"
#include "songfile/chip_song_build.h"
#include "songfile/song_build.h"
#include "songfile/song_file.h"

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace {

// The largest song the editor can make compiles to well under a megabyte.
constexpr std::size_t kMaxInputSize = 16 * 1024 * 1024;

// Gives a fault in a file's content the same OutError shape as a failed read, so callers report
// both in one way.
OutError NotReadable(const std::string& path, const std::string& reason)
{
    OutError error;
    error.code = EINVAL;
    error.path = path;
    error.reason = reason;
    error.message = reason;
    return error;
}

} // namespace

InputFile ReadInputFile(const std::string& path, std::FILE* err)
{
    InputFile input;
    // The kind of file is not known until its bytes are read, so the larger of the two limits
    // applies.
    ReadResult read = ReadWholeFile(path, std::max(kMaxInputSize, kMaxSongFileSize));
    if (!read.ok) {
        input.error = read.error;
        return input;
    }
    const std::string_view text(
        reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
    if (!LooksLikeSongFile(text)) {
        input.bytes = std::move(read.bytes);
        input.ok = true;
        return input;
    }
    // Set before parsing, so a song that fails to parse is still marked as one.
    input.isSong = true;
    const SongFileRead song = ReadSongFile(text);
    if (!song.ok) {
        input.error = NotReadable(path, "not a song this program reads: " + song.errorText());
        return input;
    }
    if (!song.warning.empty())
        std::fprintf(
            err, "ombrix-music: %s: warning: %s\n", ShownName(path).c_str(), song.warning.c_str());
    input.bytes = BuildSongBytes(song.song);
    input.patches = song.song.patches;
    if (UsesWholeChip(song.song)) {
        input.wholeChip = true;
        input.chip = ChipSongOf(song.song);
    }
    // A loop step at or past the song's length is ignored, leaving loopStep at -1.
    if (const auto loop = song.song.extraFacts.find(kLoopKey);
        loop != song.song.extraFacts.end() && std::stoi(loop->second) < song.song.length) {
        Module1 grid;
        ApplySongToModule(song.song, grid);
        // The music data starts at the grid's first step, so that is subtracted: with a first step
        // of 16, loop step 20 becomes 4, and loop step 8 becomes 0 instead of -8.
        input.loopStep = input.wholeChip
            ? std::stoi(loop->second)
            : std::max<std::int64_t>(0, std::stoi(loop->second) - FirstGridStep(grid));
    }
    input.ok = true;
    return input;
}

bool ReadSongPatches(const std::string& path, std::FILE* err, SongPatches& patches, OutError& error)
{
    const InputFile song = ReadInputFile(path, err);
    if (!song.ok) {
        error = song.error;
        return false;
    }
    // Without this test, a music data file would pass and quietly supply the default patches.
    if (!song.isSong) {
        error = NotReadable(path,
            std::string("not a song file (its first line is not \"") + kSongFileFirstLine + "\")");
        return false;
    }
    patches = song.patches;
    return true;
}
