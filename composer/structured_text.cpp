/*
 * Turns music data into text, one line per word that ReadMusicFile finds, below a fixed head line.
 */
#include "structured_text.h"

#include "player/music_file.h"
#include "player/music_list.h"

namespace {

constexpr const char* kLineEnd = "\r\n";

} // namespace

std::string StructuredText(std::span<const std::uint8_t> musicData)
{
    const MusicFile file = ReadMusicFile(musicData);
    std::string out = "Word    Track    Key    Delay    Step";
    out += kLineEnd;
    // Only saves regrowth: 100 words reserve 4000 bytes beyond the head, and longer text still
    // fits.
    out.reserve(out.size() + file.words.size() * 40);
    for (const PlacedWord& p : file.words) {
        AppendWordLine(out, p);
        out += kLineEnd;
    }
    return out;
}
