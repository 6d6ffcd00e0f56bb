// Reading a song file: line by line, refusing the whole file at the first line that breaks
// the form or the song's limits.
#include "song_file.h"

#include "cell_names.h"
#include "chip_cell_names.h"
#include "output/quoted_name.h"
#include "output/utf8_text.h"
#include "patch/patch_text.h"
#include "sample_lines.h"
#include "song/field_rules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace {

constexpr std::string_view kEndLine = "End";
// The byte order mark some editors (Windows' among them) put before UTF-8 text.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The fixed order of the facts before the steps; the extra keys stand between Output and View.
enum class Fact : std::int8_t {
    // The declaration order is the file order: line() compares these numbers and m_seen is indexed
    // by them, so a new fact needs its right place here and a larger m_seen.
    Intro,
    Breaks,
    Tempo,
    Length,
    Output,
    Extra,
    Sample,
    Kit,
    View,
    Cursor
};

struct Failure {
    std::string reason;
};

// Why a line's bytes are no text line, or nothing.
std::optional<Failure> TextFault(std::string_view line)
{
    for (std::size_t i = 0; i < line.size();) {
        const auto c = static_cast<std::uint8_t>(line[i]);
        // Tested ahead of the control characters, to which 0x0D also belongs, so that it gets its
        // own message.
        if (c == '\r')
            return Failure { "a carriage return inside a line: lines end in a line feed (or a "
                             "carriage return and a line feed)" };
        if (c < 0x20 || c == 0x7F) {
            // A tab, 0x09, takes kHex[0] and kHex[9] and is reported as 0x09.
            static constexpr char kHex[] = "0123456789ABCDEF";
            return Failure { std::string("a control character (0x") + kHex[c >> 4] + kHex[c & 15]
                + ")" };
        }
        const std::size_t n = Utf8SequenceLength(line, i);
        if (n == 0)
            return Failure { "bytes that are not UTF-8 text" };
        i += n;
    }
    return std::nullopt;
}

// A whole number written plainly: digits, no sign, no leading zero.
std::optional<std::int64_t> PlainNumber(std::string_view text)
{
    // Nine digits at most keep the value below 1,000,000,000, so callers can narrow it to 32 bits.
    // "0" passes; "07" and an empty text do not.
    if (text.empty() || text.size() > 9 || (text.size() > 1 && text[0] == '0'))
        return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The parts are views into the text, split at each single space. Two spaces in a row give an empty
// part between them, and an empty text gives one empty part, so there is always a first element.
std::vector<std::string_view> SplitOnSpaces(std::string_view text)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t space = text.find(' ', start);
        // At the last part space is npos; the count then runs past the end and substr cuts it
        // there.
        parts.push_back(text.substr(start, space - start));
        if (space == std::string_view::npos)
            return parts;
        start = space + 1;
    }
}

std::string Quoted(std::string_view text) { return QuotedStart(text); }

// The casts keep bytes above 0x7F from reaching the ctype functions as negative numbers, which
// would be undefined behaviour.
bool IsKey(std::string_view word)
{
    if (word.empty() || !std::isalpha(static_cast<unsigned char>(word[0])))
        return false;
    return std::all_of(word.begin(), word.end(),
        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; });
}

// For Intro to Output, View and Cursor this text is also the key that factOf() matches, so
// rewording one changes the file format. The Extra text is used for no match.
const char* FactName(Fact fact)
{
    switch (fact) {
    case Fact::Intro:
        return "Intro";
    case Fact::Breaks:
        return "Breaks";
    case Fact::Tempo:
        return "Tempo";
    case Fact::Length:
        return "Length";
    case Fact::Output:
        return "Output";
    case Fact::Extra:
        return "a subsystem's fact";
    case Fact::Sample:
        return "Sample";
    case Fact::Kit:
        return "Kit";
    case Fact::View:
        return "View";
    case Fact::Cursor:
        return "Cursor";
    }
    return "";
}

// Takes the lines in file order: firstLine() once, line() for the others, then finish(). It writes
// straight into the result's song as it goes, so a refused file leaves that song partly filled,
// and ReadSongFile() resets it. The result is held by reference and must outlive the reader. The
// first Failure ends the reading.
class Reader {
public:
    explicit Reader(SongFileRead& result)
        : m_result(result)
        , m_song(result.song)
    {
    }

    std::optional<Failure> firstLine(std::string_view line)
    {
        if (line == kSongFileFirstLine)
            return std::nullopt;
        if (line == kSongFileFirstLine2) {
            m_version = 2;
            // A version 2 file has the five chip tracks even when none of their cells is filled.
            m_song.chip.tracks = true;
            return std::nullopt;
        }
        // A plain number after the format's name, such as 3, gets the message about versions; 03
        // or 2b falls through to the message that this is no song file.
        if (line.substr(0, kSongFileFormatName.size()) == kSongFileFormatName) {
            const std::string_view version = line.substr(kSongFileFormatName.size());
            if (PlainNumber(version))
                return Failure { "a song file of version " + std::string(version)
                    + ", which this program cannot read (it reads versions 1 and 2)" };
        }
        return Failure { "not a Tarnvel Ombrix song file (its first line must be \""
            + std::string(kSongFileFirstLine) + "\")" };
    }

    std::optional<Failure> line(std::string_view text, std::int32_t number)
    {
        if (m_ended)
            return Failure { "text after the End line" };
        if (text.empty())
            return Failure { "an empty line" };
        // A key begins with a letter, so a leading digit is enough to tell a step line from a
        // fact.
        if (text[0] >= '0' && text[0] <= '9')
            return stepLine(text);
        const std::size_t space = text.find(' ');
        const std::string_view key = text.substr(0, space);
        if (!IsKey(key))
            return Failure { "neither a fact (a key and its value) nor a step: " + Quoted(text) };
        // Tested before factOf(), which would take End for an unknown key and skip it. The facts
        // are checked here as well as at the first step, because a song with no filled step has no
        // step line.
        if (text == kEndLine) {
            if (auto missing = missingFacts())
                return missing;
            m_ended = true;
            return std::nullopt;
        }
        const std::optional<Fact> fact = factOf(key);
        // Skipped before the checks of value and place, so such a line may stand even between
        // steps, and it moves none of the order state. Sample and Kit in a version 1 file go this
        // way too.
        if (!fact) {
            if (m_unknownLines == 0)
                m_firstUnknown = "line " + std::to_string(number) + ", key " + Quoted(key);
            ++m_unknownLines;
            m_result.skippedLines.push_back("line " + std::to_string(number) + ": " + Quoted(text));
            return std::nullopt;
        }
        if (space == std::string_view::npos)
            return Failure { std::string(key)
                + " has no value (a space and its value follow the key)" };
        if (m_stepsBegan)
            return Failure { std::string(key) + " after the steps: the facts come first" };
        const auto order = static_cast<std::int8_t>(*fact);
        // Going back is refused, and so is repeating anything but Extra and Sample. After Length
        // (3) a Tempo (2) or a second Length fails, while View (8) passes.
        if (order < m_lastFact
            || (order == m_lastFact && *fact != Fact::Extra && *fact != Fact::Sample))
            return Failure { std::string(key) + " out of place: " + FactOrder() };
        m_lastFact = order;
        m_seen[static_cast<std::size_t>(order)] = true;
        return factValue(*fact, key, text.substr(space + 1));
    }

    std::optional<Failure> finish()
    {
        if (!m_ended)
            return Failure { "the file ends before its End line (cut short?)" };
        // Skipped lines do not refuse the file; they become one warning that names the first of
        // them.
        if (m_unknownLines > 0)
            m_result.warning = "skipped " + std::to_string(m_unknownLines)
                + (m_unknownLines == 1 ? " line" : " lines")
                + " with a key this program does not know (" + m_firstUnknown
                + (m_unknownLines == 1 ? ")" : " and more)");
        return std::nullopt;
    }

private:
    std::string FactOrder() const
    {
        std::string list = "the facts stand in the order Intro, Breaks, Tempo, Length, Output, ";
        for (const std::string& key : SongFileExtraKeys())
            list += key + ", ";
        if (m_version == 2)
            list += "Sample (one a sample), Kit, ";
        return list + "View, Cursor, each once";
    }

    // Besides finding the fact, this changes state: an extra key moves m_lastExtra on, so a second
    // call for the same line would flag its key as out of order.
    std::optional<Fact> factOf(std::string_view key)
    {
        for (const Fact f : { Fact::Intro, Fact::Breaks, Fact::Tempo, Fact::Length, Fact::Output,
                 Fact::View, Fact::Cursor })
            if (key == FactName(f))
                return f;
        if (m_version == 2 && key == "Sample")
            return Fact::Sample;
        if (m_version == 2 && key == "Kit")
            return Fact::Kit;
        const auto& extra = SongFileExtraKeys();
        const auto at = std::find(extra.begin(), extra.end(), key);
        if (at == extra.end())
            return std::nullopt;
        // The extra keys keep their own order among themselves.
        const auto index = static_cast<std::int32_t>(at - extra.begin());
        // All extra keys share one Fact, so their order is kept by index. Patch3 (2) followed by
        // Patch2 (1), or by a second Patch3, sets the flag, and factValue() refuses the line.
        if (index <= m_lastExtra) {
            m_extraOutOfOrder = true;
        }
        m_lastExtra = std::max(m_lastExtra, index);
        return Fact::Extra;
    }

    std::optional<Failure> missingFacts()
    {
        // Output, the extra keys, Sample and Kit are optional, so they are not asked for.
        for (const Fact f :
            { Fact::Intro, Fact::Breaks, Fact::Tempo, Fact::Length, Fact::View, Fact::Cursor })
            if (!m_seen[static_cast<std::size_t>(f)])
                return Failure { std::string("no ") + FactName(f) + " line before the steps" };
        return std::nullopt;
    }

    std::optional<Failure> fieldText(std::string_view key, std::string_view value)
    {
        if (value.size() > kMaxFieldText)
            return Failure { std::string(key) + " longer than a field holds ("
                + std::to_string(kMaxFieldText) + " bytes)" };
        return std::nullopt;
    }

    std::optional<Failure> factValue(Fact fact, std::string_view key, std::string_view value)
    {
        switch (fact) {
        case Fact::Intro:
            // The rule must give the text back unchanged: a value it would rewrite is refused, not
            // corrected, which keeps one spelling for each value.
            if (IntroRuleText(value) != value)
                return Failure { "Intro " + Quoted(value)
                    + " is not what the Intro field holds (a whole number "
                    + std::to_string(kIntroMin) + " to " + std::to_string(kIntroMax) + ")" };
            m_song.intro = value;
            return std::nullopt;
        case Fact::Breaks: {
            if (BreaksRuleText(value) != value)
                return Failure { "Breaks " + Quoted(value)
                    + " is not what the Breaks field holds (a number 0 or more in its short "
                      "form, like 4 or 2.5)" };
            m_song.breaks = value;
            return std::nullopt;
        }
        case Fact::Tempo:
            // Only the size is checked, since the song keeps this text as typed; even an empty
            // value passes.
            if (auto f = fieldText(key, value))
                return f;
            m_song.tempo = value;
            return std::nullopt;
        case Fact::Length: {
            const auto n = PlainNumber(value);
            if (!n || *n < 1 || *n > Module1::kMaxSongLength)
                return Failure { "Length " + Quoted(value) + " is not a song length (1 to "
                    + std::to_string(Module1::kMaxSongLength) + " steps)" };
            // Sizes the grid and empties it together with the chip's cells. This relies on Length
            // standing before the steps, as line() ensures; run later, it would wipe cells already
            // read.
            m_song.resize(static_cast<std::int32_t>(*n));
            return std::nullopt;
        }
        case Fact::Output:
            if (value.empty())
                return Failure { "Output names no file" };
            if (value.size() > 4096)
                return Failure { "Output names a file longer than 4096 bytes" };
            m_song.outputFile = value;
            return std::nullopt;
        case Fact::Extra:
            if (m_extraOutOfOrder)
                return Failure { std::string(key) + " out of place: " + FactOrder() };
            if (value.size() > 65536)
                return Failure { std::string(key) + " longer than 65536 bytes" };
            // Patch lines become typed patches and return from here, so their text does not enter
            // extraFacts.
            if (const std::int32_t track = PatchTrackOfKey(key); track >= 0) {
                const PatchTextRead patch = PatchFromText(value);
                if (!patch.ok)
                    return Failure { std::string(key) + ": " + patch.error };
                m_song.patches[static_cast<std::size_t>(track)] = patch.patch;
                // A default patch leaves the song's value as it was, so without this mark nothing
                // would show that the file had the line.
                m_song.patchLines[static_cast<std::size_t>(track)] = patch.patch == kDefaultPatch;
                return std::nullopt;
            }
            if (key == kLoopKey) {
                const auto n = PlainNumber(value);
                if (!n || *n >= Module1::kMaxSongLength)
                    return Failure { std::string(kLoopKey) + " " + Quoted(value)
                        + " is not a step (0 to " + std::to_string(Module1::kMaxSongLength - 1)
                        + ")" };
            }
            m_song.extraFacts[std::string(key)] = value;
            return std::nullopt;
        case Fact::Sample: {
            ChipSample sample;
            std::string error;
            if (!ParseSampleLine(value, sample, error))
                return Failure { error };
            m_song.chip.samples.push_back(std::move(sample));
            return std::nullopt;
        }
        case Fact::Kit: {
            std::string error;
            // The number of samples is final here, because Kit stands after the Sample lines.
            if (!ParseKitLine(value, m_song.chip.samples.size(), m_song.chip.kit, error))
                return Failure { error };
            return std::nullopt;
        }
        case Fact::View: {
            const auto n = PlainNumber(value);
            if (!n || *n > Module1::kMaxFirstVisibleStep)
                return Failure { "View " + Quoted(value) + " is not a first visible step (0 to "
                    + std::to_string(Module1::kMaxFirstVisibleStep) + ")" };
            m_song.firstVisibleStep = static_cast<std::int32_t>(*n);
            return std::nullopt;
        }
        case Fact::Cursor: {
            const std::vector<std::string_view> parts = SplitOnSpaces(value);
            const auto step = parts.size() == 2 ? PlainNumber(parts[0]) : std::nullopt;
            const auto row = parts.size() == 2 ? PlainNumber(parts[1]) : std::nullopt;
            if (!step || !row)
                return Failure { "Cursor " + Quoted(value) + " is not a step and a row" };
            // The file gives the cursor's step, the song keeps its column on view, so View has to
            // be read first. With View 16, step 16 is column 0, and step 15 gives -1 and is
            // refused.
            const std::int64_t column = *step - m_song.firstVisibleStep;
            if (column < 0 || column >= Module1::kColumns)
                return Failure { "Cursor step " + std::to_string(*step)
                    + " is not on view (the view shows steps "
                    + std::to_string(m_song.firstVisibleStep) + " to "
                    + std::to_string(m_song.firstVisibleStep + Module1::kColumns - 1) + ")" };
            const std::int32_t tracks = m_version == 2 ? kAllTracks : Module1::kTracks;
            // A row equal to the number of tracks is the effects row, hence > and not >=: row 6 is
            // valid in version 1, row 11 in version 2.
            if (*row > tracks)
                return Failure { "Cursor row " + std::to_string(*row) + " is not a row (0 to "
                    + std::to_string(tracks - 1) + " the tracks, " + std::to_string(tracks)
                    + " the effects row)" };
            m_song.cursorCol = static_cast<std::int32_t>(column);
            m_song.cursorRow = static_cast<std::int32_t>(*row);
            return std::nullopt;
        }
        }
        return std::nullopt;
    }

    std::optional<Failure> stepLine(std::string_view text)
    {
        if (!m_stepsBegan) {
            if (auto missing = missingFacts())
                return missing;
            // Closes the facts: from now on line() refuses a known one, so the length that the
            // cells are checked against can no longer change.
            m_stepsBegan = true;
        }
        const std::vector<std::string_view> parts = SplitOnSpaces(text);
        const auto step = PlainNumber(parts[0]);
        if (!step)
            return Failure { "a step line begins with " + Quoted(parts[0])
                + ", which is not a step number" };
        const std::int32_t tracks = m_version == 2 ? kAllTracks : Module1::kTracks;
        // In an otherwise complete line a doubled or trailing space adds an empty part, and is
        // caught here as a cell too many.
        if (parts.size() != 1 + static_cast<std::size_t>(tracks))
            return Failure { "step " + std::string(parts[0]) + " has "
                + std::to_string(parts.size() - 1) + " cells ("
                + (m_version == 2 ? "eleven" : "six")
                + " cells follow the step, one space apart)" };
        // Has to come before any cell is stored: SongDocument::cell() indexes the grid without a
        // bounds check.
        if (*step >= m_song.length)
            return Failure { "step " + std::to_string(*step) + " lies past the song's "
                + std::to_string(m_song.length) + " steps" };
        // m_lastStep begins at -1, so step 0 can come first. Gaps are fine: 0, 2, 7 reads, while a
        // second 2 is refused.
        if (*step <= m_lastStep)
            return Failure { "step " + std::to_string(*step) + " after step "
                + std::to_string(m_lastStep) + ": the steps stand in order, each once" };
        m_lastStep = *step;
        if (m_version == 2)
            return chipCells(parts, static_cast<std::int32_t>(*step));
        bool any = false;
        for (std::int32_t t = 0; t < Module1::kTracks; ++t) {
            const ParsedCell cell = ParseCellName(parts[static_cast<std::size_t>(t) + 1]);
            if (!cell.ok)
                return Failure { "step " + std::to_string(*step) + ", track "
                    + std::to_string(t + 1) + ": " + cell.error };
            m_song.cell(t, static_cast<std::int32_t>(*step)) = cell.code;
            any = any || cell.code != 0;
        }
        if (!any)
            return Failure { "step " + std::to_string(*step)
                + " holds nothing (empty steps have no line)" };
        return std::nullopt;
    }

    // The version 2 form of the cell loop in stepLine(), which has already checked the step and
    // the number of parts that the indexing here relies on.
    std::optional<Failure> chipCells(const std::vector<std::string_view>& parts, std::int32_t step)
    {
        bool any = false;
        for (std::int32_t t = 0; t < kAllTracks; ++t) {
            const ParsedChipCell cell
                = ParseChipCellName(parts[static_cast<std::size_t>(t) + 1], KindOfTrack(t));
            if (!cell.ok)
                return Failure { "step " + std::to_string(step) + ", " + TrackName(t) + ": "
                    + cell.error };
            // FM notes go to the song's own grid, the others to the chip part, which counts its
            // tracks from 0: track 6 becomes chip track 0.
            if (t < kFmTracks)
                m_song.cell(t, step) = cell.code;
            else
                m_song.chip.setNote(t - kFmTracks, step, cell.code);
            // These take the track's number among all eleven, not the chip track's. A 0 past the
            // end of the stored values adds no storage.
            m_song.chip.setValue(ChipColumn::Volume, t, step, cell.volume);
            m_song.chip.setValue(ChipColumn::Effect, t, step, cell.effect);
            m_song.chip.setValue(ChipColumn::Noise, t, step, cell.noise);
            // A volume, effect or noise mode without a note is enough to make the step count as
            // filled.
            any = any || cell.code != 0 || cell.volume != 0 || cell.effect != 0 || cell.noise != 0;
        }
        if (!any)
            return Failure { "step " + std::to_string(step)
                + " holds nothing (empty steps have no line)" };
        return std::nullopt;
    }

    static std::string TrackName(std::int32_t t)
    {
        static const char* const kNames[] = { "PSG 1", "PSG 2", "PSG 3", "Noise", "Samples" };
        return t < kFmTracks ? "track " + std::to_string(t + 1) : kNames[t - kFmTracks];
    }

    SongFileRead& m_result;
    SongDocument& m_song;
    std::int32_t m_version = 1;
    // One flag for each Fact, set by line() and read by missingFacts().
    std::array<bool, 10> m_seen {};
    std::int8_t m_lastFact = -1;
    // The highest index in SongFileExtraKeys() met so far, or -1 before the first extra key.
    std::int32_t m_lastExtra = -1;
    bool m_extraOutOfOrder = false;
    bool m_stepsBegan = false;
    bool m_ended = false;
    std::int64_t m_lastStep = -1;
    std::int32_t m_unknownLines = 0;
    std::string m_firstUnknown;
};

} // namespace

// Compares the format's name without its version, so a file of a newer version still counts as a
// song file. A text shorter than the name does not match.
bool LooksLikeSongFile(std::string_view text)
{
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    return text.substr(0, kSongFileFormatName.size()) == kSongFileFormatName;
}

SongFileRead ReadSongFile(std::string_view text)
{
    SongFileRead result;
    Reader reader(result);
    // Empties the song, the warning and the skipped lines, so that nothing half read comes back
    // with the reason.
    const auto refuse = [&result](std::int32_t line, const Failure& failure) {
        result.ok = false;
        result.line = line;
        result.reason = failure.reason;
        result.song = SongDocument {};
        result.warning.clear();
        result.skippedLines.clear();
        return result;
    };
    if (text.size() > kMaxSongFileSize)
        return refuse(
            1, { "larger than any song file (" + std::to_string(kMaxSongFileSize) + " bytes)" });

    std::int32_t number = 0;
    std::size_t start = 0;
    // Read, and saved again without it.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        start = kByteOrderMark.size();
        result.rewritten = true;
    }
    while (start < text.size()) {
        ++number;
        const std::size_t end = text.find('\n', start);
        // Without a line feed, end is npos and substr stops at the end of the text.
        std::string_view line = text.substr(start, end - start);
        // A carriage return before the line feed, as Windows editors end lines: saved with
        // the line feed alone.
        if (end != std::string_view::npos && !line.empty() && line.back() == '\r') {
            // Removes a single carriage return; another one before it stays and is refused by
            // TextFault().
            line.remove_suffix(1);
            result.rewritten = true;
        }
        // Runs before the reader sees the line, so the parsing and the messages that quote it work
        // on text already checked as UTF-8.
        if (auto fault = TextFault(line))
            return refuse(number, *fault);
        // Has to stand before start = end + 1, which with npos would wrap to 0 and read the text
        // again from its beginning.
        if (end == std::string_view::npos)
            return refuse(number, { "the last line has no line feed (the file is cut short?)" });
        const auto fault = number == 1 ? reader.firstLine(line) : reader.line(line, number);
        if (fault)
            return refuse(number, *fault);
        start = end + 1;
    }
    // Reached by an empty text and by one that holds only a byte order mark.
    if (number == 0)
        return refuse(1, { "the file is empty" });
    // Reports the line after the last one, where End was still expected.
    if (auto fault = reader.finish())
        return refuse(number + 1, *fault);
    result.ok = true;
    return result;
}
