// Any bytes through the song-file reader, and through the reading of music data into a song.
// Besides the sanitizers' findings it stops on a broken promise: a file accepted that does not
// save and read back to the same song, a file accepted without warning (and without a byte order
// mark or CR LF line ends) that does not save back byte for byte, or a song read from music data
// that cannot be saved and read again.
#include "songfile/music_import.h"
#include "songfile/song_file.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace {

void Require(bool promise)
{
    if (!promise)
        __builtin_trap();
}

void RequireSavesAndReadsBack(const SongDocument& song)
{
    const std::string saved = WriteSongFile(song);
    const SongFileRead again = ReadSongFile(saved);
    Require(again.ok && again.warning.empty() && again.song == song);
    Require(WriteSongFile(again.song) == saved);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const SongFileRead read = ReadSongFile(text);
    if (read.ok) {
        RequireSavesAndReadsBack(read.song);
        if (read.warning.empty() && !read.rewritten)
            Require(WriteSongFile(read.song) == text);
    } else {
        Require(read.line >= 1 && !read.reason.empty());
    }

    const MusicImport import = SongFromMusicData(std::span<const std::uint8_t>(data, size));
    if (import.ok)
        RequireSavesAndReadsBack(import.song);
    return 0;
}
