#include "structured_text.h"

#include "player/music_file.h"

namespace {

constexpr const char* kLineEnd = "\r\n";

// Pads a column to the width of its head and the four blanks after it.
void AppendColumn(std::string& out, const std::string& text, std::size_t width)
{
    out += text;
    out.append(text.size() < width ? width - text.size() : 1, ' ');
}

} // namespace

std::string StructuredText(std::span<const std::uint8_t> musicData)
{
    const MusicFile file = ReadMusicFile(musicData);
    std::string out = "Word    Track    Key    Delay";
    out += kLineEnd;
    out.reserve(out.size() + file.words.size() * 30);
    for (const PlacedWord& p : file.words) {
        const CommandWord& w = p.word;
        AppendColumn(out, WordHex(w.word), 8);
        AppendColumn(out,
            w.track == 0 ? (w.kind == WordKind::Rest ? "-" : "?") : std::to_string(w.track), 9);
        AppendColumn(out, KeyText(w), 7);
        out += std::to_string(w.delaySteps);
        out += kLineEnd;
    }
    return out;
}
