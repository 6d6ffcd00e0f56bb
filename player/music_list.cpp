/*
 * Builds the text listing of a music file by appending to one string. ListMusicFile writes the
 * header and heads, then a line per word through AppendWordLine, which in turn uses
 * AppendWordColumns so that both show the same columns.
 */
#include "music_list.h"

#include <cstdio>

namespace {

// Pads a column to the width of its head and the four blanks after it.
void AppendColumn(std::string& out, const std::string& text, std::size_t width)
{
    // Text that fills or exceeds the width still gets one blank, so columns never run together.
    out += text;
    if (text.size() < width)
        out.append(width - text.size(), ' ');
    else
        out += ' ';
}

std::string ByteHex(std::int32_t value)
{
    // Two digits and the terminator; the mask below keeps the value within them.
    char text[3];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(value & 0xFF));
    return text;
}

} // namespace

void AppendWordColumns(std::string& out, const CommandWord& w)
{
    // Each width is the head plus four blanks: "Word" 8, "Track" 9, "Key" 7.
    AppendColumn(out, WordHex(w.word), 8);
    // Track 0 has two causes: a rest shows "-", a word with channel field 3 or 7 shows "?".
    AppendColumn(
        out, w.track == 0 ? (w.kind == WordKind::Rest ? "-" : "?") : std::to_string(w.track), 9);
    AppendColumn(out, KeyText(w), 7);
}

void AppendWordLine(std::string& out, const PlacedWord& p)
{
    AppendWordColumns(out, p.word);
    AppendColumn(out, std::to_string(p.word.delaySteps), 9);
    out += std::to_string(p.step);
}

std::string ListMusicFile(const MusicFile& file)
{
    const MusicHeader& h = file.header;
    std::string out;
    out.reserve(64 + file.words.size() * 40);
    out += "Intro    " + std::to_string(h.intro) + "\n";
    out += "Tempo    " + ByteHex(h.tempo[0]) + " " + ByteHex(h.tempo[1]) + " " + ByteHex(h.tempo[2])
        + "    (" + std::to_string(h.framesPerStep()) + " frames of 1/60 s per step)\n";
    out += "Word    Track    Key    Delay    Step\n";
    for (const PlacedWord& p : file.words) {
        AppendWordLine(out, p);
        out += '\n';
    }
    // Without an end mark its offset and the step total were not set, so the closing line is left
    // out.
    if (!file.readable)
        return out;
    out += "End mark at offset " + std::to_string(file.endMarkOffset) + ", after "
        + std::to_string(file.words.size()) + (file.words.size() == 1 ? " word, " : " words, ")
        + std::to_string(file.totalSteps) + (file.totalSteps == 1 ? " step\n" : " steps\n");
    return out;
}
