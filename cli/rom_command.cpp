#include "rom_command.h"

#include "commands.h"
#include "input_file.h"
#include "tool_messages.h"
#include "tool_output.h"

#include "megadrive/rom_builder.h"
#include "output/output_file.h"
#include "songfile/song_file.h"

#include <cerrno>
#include <string_view>

namespace {

struct SongRead {
    bool ok = false;
    std::string error;
    SongDocument song;
};

SongRead ReadSong(const std::string& path)
{
    SongRead result;
    const ReadResult read = ReadWholeFile(path, kMaxSongFileSize);
    if (!read.ok) {
        result.error = ReasonOf(read.error);
        return result;
    }
    const std::string_view text(
        reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
    const SongFileRead song = ReadSongFile(text);
    if (!LooksLikeSongFile(text) || !song.ok) {
        result.error = LooksLikeSongFile(text)
            ? "not a song this program reads: " + song.errorText()
            : "not a song file";
        return result;
    }
    result.ok = true;
    result.song = song.song;
    return result;
}

// The six patches of a song. Song files keep their patch lines as text that no reader turns
// into patches yet, so every track plays the default patch.
SongPatches PatchesOfSong(const SongDocument&) { return kDefaultPatches; }

} // namespace

int RunRom(const Arguments& a, std::FILE* out, std::FILE* err)
{
    const InputFile read = ReadInputFile(a.input, err);
    if (!read.ok)
        return Fail(err, a.input, InputReasonOf(read.error));
    RomSong rom;
    rom.loop = a.loop;
    // The song's name and patches: from --song, or from FILE when that is a song file.
    const std::string songPath = !a.song.empty() ? a.song : read.isSong ? a.input : "";
    if (!songPath.empty()) {
        const SongRead song = ReadSong(songPath);
        if (!song.ok)
            return Fail(err, songPath, song.error);
        rom.title = RomTitle(songPath);
        rom.patches = PatchesOfSong(song.song);
    }
    const RomResult image = BuildRom(read.bytes, rom);
    if (!image.ok)
        return Fail(err, a.input, image.error);
    return WriteToolOutput(a, out, err, image.bytes);
}
