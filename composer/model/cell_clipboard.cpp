/*
 * Turns a block of cells into clipboard text and back. CellBlockOf copies a selection out of the
 * model, CellClipboardText writes it with the wholly empty steps left out, and ReadCellClipboard
 * rebuilds the block, using the step number on each line to put the cells back in place. Reading
 * is strict: the first thing that does not fit ends it with a reason, and the result becomes ok
 * only on reaching "End".
 */
#include "cell_clipboard.h"

#include "songfile/chip_cell_names.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace {

// A cell as the song file writes it: its note, then its volume, effect and noise mode.
std::string CellText(const CellBlock& block, std::int32_t step, std::int32_t track)
{
    return ChipCellName(block.value(step, track, CellColumn::Note),
        block.value(step, track, CellColumn::Volume), block.value(step, track, CellColumn::Effect),
        block.value(step, track, CellColumn::Noise));
}

// A cell text on a track of `kind`, or (no kind known: a track cut off) on any track.
ParsedChipCell CellOf(std::string_view text, const TrackKind* kind)
{
    if (kind)
        return ParseChipCellName(text, *kind);
    // The noise reading is tried only when the FM one fails, so the error that comes back for a
    // text neither accepts is the noise track's.
    const ParsedChipCell fm = ParseChipCellName(text, TrackKind::Fm);
    return fm.ok ? fm : ParseChipCellName(text, TrackKind::Noise);
}

// Takes the whole text as one number of zero or more, or gives nothing: "0" and "12" pass, while
// "", "012", "4x", "-3" and a value too large for 32 bits do not.
std::optional<std::int32_t> Number(std::string_view text)
{
    std::int32_t value = 0;
    if (text.empty() || (text.size() > 1 && text[0] == '0'))
        return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

// Splits at single spaces and keeps empty words, so a doubled or trailing space adds a word and
// upsets the caller's count. Even an empty line gives one (empty) word, which is why words[0] can
// be read without a check.
std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (start <= line.size()) {
        const std::size_t space = line.find(' ', start);
        words.push_back(line.substr(start, space - start));
        if (space == std::string_view::npos)
            break;
        start = space + 1;
    }
    return words;
}

// The text's lines without their line ends; a last line without one counts as well.
std::vector<std::string_view> Lines(std::string_view text)
{
    // The byte order mark has to go before splitting, or the first line would not compare equal to
    // kCellClipboardFirstLine.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// `line` counts from 0 and the message from 1. The block in the result stays empty, even if cells
// had been read before the failure.
CellClipboardRead Refused(std::size_t line, const std::string& why)
{
    CellClipboardRead read;
    read.error = "the clipboard's cells are broken: line " + std::to_string(line + 1) + ": " + why;
    return read;
}

} // namespace

// A cell is empty only when all its columns are 0; a volume without a note makes it a filled one.
bool CellBlock::emptyCell(std::int32_t step, std::int32_t track) const
{
    for (std::size_t c = 0; c < kCellColumns; ++c)
        if (value(step, track, static_cast<CellColumn>(c)) != 0)
            return false;
    return true;
}

CellBlock CellBlockOf(const SongModel& model, const SongSelection& selection)
{
    CellBlock block;
    block.steps = selection.steps;
    block.tracks = selection.tracks;
    // The block keeps the selection's full size. Steps past the song's end are not visited by the
    // loop below and keep these zeros.
    block.values.assign(static_cast<std::size_t>(block.steps)
            * static_cast<std::size_t>(block.tracks) * kCellColumns,
        0);
    const std::int32_t end = std::min(selection.endStep(), model.length());
    for (std::int32_t step = selection.firstStep; step < end; ++step)
        for (std::int32_t t = 0; t < block.tracks; ++t)
            for (std::size_t c = 0; c < kCellColumns; ++c) {
                const auto column = static_cast<CellColumn>(c);
                block.value(step - selection.firstStep, t, column)
                    = model.cell(selection.firstTrack + t, step, column);
            }
    return block;
}

std::string CellClipboardText(const CellBlock& block)
{
    std::string out;
    out.reserve(64 + static_cast<std::size_t>(block.steps) * 8);
    out += kCellClipboardFirstLine;
    out += "\nSize " + std::to_string(block.steps) + ' ' + std::to_string(block.tracks) + '\n';
    for (std::int32_t step = 0; step < block.steps; ++step) {
        bool any = false;
        for (std::int32_t t = 0; t < block.tracks && !any; ++t)
            any = !block.emptyCell(step, t);
        // The size line still counts this step, and the reader leaves a step without a line at
        // zero, so nothing is lost.
        if (!any)
            continue;
        out += std::to_string(step);
        for (std::int32_t t = 0; t < block.tracks; ++t) {
            out += ' ';
            out += CellText(block, step, t);
        }
        out += '\n';
    }
    out += "End\n";
    return out;
}

CellClipboardRead ReadCellClipboard(std::string_view text, const std::vector<TrackKind>& kinds)
{
    const std::vector<std::string_view> lines = Lines(text);
    if (lines.empty() || lines[0] != kCellClipboardFirstLine) {
        CellClipboardRead read;
        read.error = "the clipboard holds no cells of this program (its text does not begin with \""
            + std::string(kCellClipboardFirstLine) + "\")";
        return read;
    }
    // A text of one line gives no words here and is refused below for its missing size.
    const std::vector<std::string_view> size
        = lines.size() > 1 ? Words(lines[1]) : std::vector<std::string_view> {};
    const auto steps = size.size() == 3 && size[0] == "Size" ? Number(size[1]) : std::nullopt;
    const auto tracks = size.size() == 3 && size[0] == "Size" ? Number(size[2]) : std::nullopt;
    // The limits are checked before the values are allocated, so a huge number in the text cannot
    // ask for a huge block.
    if (!steps || !tracks || *steps < 1 || *steps > SongModel::kMaxLength || *tracks < 1
        || *tracks > kMaxClipboardTracks)
        return Refused(1,
            "no size \"Size STEPS TRACKS\" (1 to " + std::to_string(SongModel::kMaxLength)
                + " steps, 1 to " + std::to_string(kMaxClipboardTracks) + " tracks)");
    CellClipboardRead read;
    read.block.steps = *steps;
    read.block.tracks = *tracks;
    read.block.values.assign(
        static_cast<std::size_t>(*steps) * static_cast<std::size_t>(*tracks) * kCellColumns, 0);
    std::int32_t lastStep = -1;
    for (std::size_t at = 2; at < lines.size(); ++at) {
        // Whatever follows "End" is not looked at.
        if (lines[at] == "End") {
            read.ok = true;
            return read;
        }
        const std::vector<std::string_view> words = Words(lines[at]);
        const auto step = Number(words[0]);
        if (!step || *step >= *steps || *step <= lastStep)
            return Refused(
                at, "no step of the block in order (0 to " + std::to_string(*steps - 1) + ")");
        // This must come before the cells are read, since the loop below takes words 1 to *tracks
        // without checking.
        if (static_cast<std::int32_t>(words.size()) != *tracks + 1)
            return Refused(at, "a step line holds " + std::to_string(*tracks) + " cells");
        for (std::int32_t t = 0; t < *tracks; ++t) {
            const auto track = static_cast<std::size_t>(t);
            const ParsedChipCell cell
                = CellOf(words[track + 1], track < kinds.size() ? &kinds[track] : nullptr);
            if (!cell.ok)
                return Refused(at, "track " + std::to_string(t + 1) + ": " + cell.error);
            read.block.value(*step, t, CellColumn::Note) = cell.code;
            read.block.value(*step, t, CellColumn::Volume) = cell.volume;
            read.block.value(*step, t, CellColumn::Effect) = cell.effect;
            read.block.value(*step, t, CellColumn::Noise) = cell.noise;
        }
        lastStep = *step;
    }
    // Reached when the lines run out first, as with a text cut short; the message names the last
    // line there is.
    return Refused(lines.size() - 1, "the block has no \"End\" line");
}
