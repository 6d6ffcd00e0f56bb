// OPM text, a bank for a related four-operator chip: lines "@:N name", "LFO: LFRQ AMD PMD WF
// NFRQ", "CH: PAN FL CON AMS PMS SLOT NE" and for the operators "M1:", "C1:", "M2:", "C2:"
// with "AR D1R D2R RR D1L TL KS MUL DT1 DT2 AMS-EN"; "//" starts a comment. Each "@:" line
// starts a patch of the bank. M1, C1, M2, C2 are the YM2612's OP1, OP2, OP3, OP4 (the two chips
// share their algorithms). The LFO is the chip's own, not a patch's, and DT2, noise, the slot mask
// and panning have no place in a YM2612 patch: they are listed as left out.
#include "binary_fields.h"
#include "patch_formats.h"

#include <array>
#include <charconv>
#include <optional>

namespace {

constexpr std::array<const char*, 4> kOperatorLines = { "M1:", "C1:", "M2:", "C2:" };
constexpr std::array<const char*, 11> kOperatorColumns
    = { "AR", "D1R", "D2R", "RR", "D1L", "TL", "KS", "MUL", "DT1", "DT2", "AMS-EN" };
constexpr std::array<std::uint16_t, 11> kOperatorMax
    = { 31, 31, 31, 15, 15, 127, 3, 15, 7, 3, 128 };
constexpr std::array<const char*, 7> kChannelColumns
    = { "PAN", "FL", "CON", "AMS", "PMS", "SLOT", "NE" };
constexpr std::array<std::uint16_t, 7> kChannelMax = { 255, 7, 7, 3, 7, 255, 255 };
constexpr std::array<const char*, 5> kLfoColumns = { "LFRQ", "AMD", "PMD", "WF", "NFRQ" };
constexpr std::array<std::uint16_t, 5> kLfoMax = { 255, 127, 127, 3, 31 };

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Calls `visit(number, line)` for each line, without its comment and the blanks around it,
// while `visit` returns true.
template <typename Visit> void ForEachLine(std::string_view text, Visit visit)
{
    std::size_t number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        if (const std::size_t comment = line.find("//"); comment != std::string_view::npos)
            line = line.substr(0, comment);
        if (!visit(number, Trim(line)))
            return;
    }
}

std::optional<std::string_view> Tagged(std::string_view line, std::string_view tag)
{
    if (line.substr(0, tag.size()) == tag)
        return line.substr(tag.size());
    return std::nullopt;
}

// The lines of one patch: its "@:" line's rest and every tagged line up to the next.
struct PatchLines {
    bool found = false;
    std::size_t atLine = 0;
    std::string_view head;
    std::array<std::optional<std::string_view>, 4> ops;
    std::optional<std::string_view> channel;
    std::optional<std::string_view> lfo;
};

// The lines of the bank's patch `index` (0 for the first "@:" line).
PatchLines FindPatch(std::string_view text, std::size_t index)
{
    PatchLines lines;
    std::size_t heads = 0;
    ForEachLine(text, [&](std::size_t number, std::string_view line) {
        if (auto head = Tagged(line, "@:")) {
            if (lines.found)
                return false;
            if (heads++ == index) {
                lines.found = true;
                lines.atLine = number;
                lines.head = *head;
            }
            return true;
        }
        if (!lines.found)
            return true;
        for (std::size_t n = 0; n < 4; ++n) {
            if (auto rest = Tagged(line, kOperatorLines[n]); rest && !lines.ops[n])
                lines.ops[n] = rest;
        }
        if (auto rest = Tagged(line, "CH:"); rest && !lines.channel)
            lines.channel = rest;
        if (auto rest = Tagged(line, "LFO:"); rest && !lines.lfo)
            lines.lfo = rest;
        return true;
    });
    return lines;
}

// The whitespace-separated whole numbers of a line, each checked against its column's range.
template <std::size_t N>
std::optional<std::array<std::uint16_t, N>> Numbers(std::string_view text, const char* tag,
    const std::array<const char*, N>& columns, const std::array<std::uint16_t, N>& max,
    std::string& fault)
{
    std::array<std::uint16_t, N> values {};
    std::size_t count = 0;
    while (true) {
        text = Trim(text);
        if (text.empty())
            break;
        std::size_t end = text.find_first_of(" \t");
        const std::string_view word = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end);
        if (count == N) {
            fault = std::string("the ") + tag + " line has more than " + std::to_string(N)
                + " values";
            return std::nullopt;
        }
        unsigned value = 0;
        const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (ec != std::errc() || ptr != word.data() + word.size()) {
            fault = std::string("the ") + tag + " line's " + columns[count] + " \""
                + std::string(word.substr(0, 20)) + "\" is not a whole number";
            return std::nullopt;
        }
        if (value > max[count]) {
            fault = std::string("the ") + tag + " line's " + columns[count] + " "
                + std::to_string(value) + " is outside 0-" + std::to_string(max[count]);
            return std::nullopt;
        }
        values[count++] = static_cast<std::uint16_t>(value);
    }
    if (count < N) {
        fault = std::string("the ") + tag + " line has " + std::to_string(count) + " values, "
            + std::to_string(N) + " expected";
        return std::nullopt;
    }
    return values;
}

std::size_t NumberLength(std::string_view head)
{
    std::size_t digits = 0;
    while (digits < head.size() && head[digits] >= '0' && head[digits] <= '9')
        ++digits;
    return digits;
}

// The name: the "@:" line's text after the patch number, without control characters.
std::string NameOf(std::string_view head)
{
    head = Trim(head);
    std::string name;
    for (const char c : Trim(head.substr(NumberLength(head)))) {
        const auto byte = static_cast<unsigned char>(c);
        name += byte < 0x20 || byte == 0x7F ? ' ' : c;
    }
    return name;
}

std::uint8_t Byte(std::uint16_t value) { return static_cast<std::uint8_t>(value); }

std::string_view TextOf(std::span<const std::uint8_t> bytes)
{
    return { reinterpret_cast<const char*>(bytes.data()), bytes.size() };
}

} // namespace

std::vector<OpmBankEntry> OpmBankEntries(std::span<const std::uint8_t> bytes)
{
    std::vector<OpmBankEntry> entries;
    ForEachLine(TextOf(bytes), [&](std::size_t number, std::string_view line) {
        if (auto head = Tagged(line, "@:")) {
            const std::string_view trimmed = Trim(*head);
            entries.push_back(
                { std::string(trimmed.substr(0, NumberLength(trimmed))), NameOf(*head), number });
        }
        return true;
    });
    return entries;
}

PatchDecode DecodeOpm(std::span<const std::uint8_t> bytes, std::size_t index)
{
    PatchDecode result;
    const PatchLines lines = FindPatch(TextOf(bytes), index);
    if (!lines.found) {
        result.fault = index == 0 ? "no patch in it (no line starting with \"@:\")"
                                  : "it holds no patch " + std::to_string(index + 1);
        return result;
    }
    const std::string where = "the patch of line " + std::to_string(lines.atLine);
    if (!lines.channel) {
        result.fault = where + " has no CH: line";
        return result;
    }
    for (std::size_t n = 0; n < 4; ++n) {
        if (!lines.ops[n]) {
            result.fault = where + " has no " + kOperatorLines[n] + " line";
            return result;
        }
    }
    FmPatch& patch = result.patch;
    patch.name = NameOf(lines.head);
    const auto ch = Numbers(*lines.channel, "CH:", kChannelColumns, kChannelMax, result.fault);
    if (!ch)
        return result;
    patch.feedback = Byte((*ch)[1]);
    patch.algorithm = Byte((*ch)[2]);
    patch.amSensitivity = Byte((*ch)[3]);
    patch.fmSensitivity = Byte((*ch)[4]);
    if ((*ch)[6] != 0)
        result.notes.push_back("noise (NE)");
    if ((*ch)[5] != 120)
        result.notes.push_back("the operator mask (SLOT " + std::to_string((*ch)[5]) + ")");
    for (std::size_t n = 0; n < 4; ++n) {
        const auto op = Numbers(
            *lines.ops[n], kOperatorLines[n], kOperatorColumns, kOperatorMax, result.fault);
        if (!op)
            return result;
        const auto& v = *op;
        if (v[10] != 0 && v[10] != 1 && v[10] != 128) {
            result.fault = std::string("the ") + kOperatorLines[n] + " line's AMS-EN "
                + std::to_string(v[10]) + " is neither 0 nor 128";
            return result;
        }
        FmOperator& o = patch.operators[n];
        o.attackRate = Byte(v[0]);
        o.firstDecayRate = Byte(v[1]);
        o.secondDecayRate = Byte(v[2]);
        o.releaseRate = Byte(v[3]);
        o.firstDecayLevel = Byte(v[4]);
        o.totalLevel = Byte(v[5]);
        o.rateScaling = Byte(v[6]);
        o.multiple = Byte(v[7]);
        o.detune = Byte(v[8]);
        o.amplitudeModulation = v[10] != 0 ? 1 : 0;
        o.ssgEg = 0;
        if (v[9] != 0)
            result.notes.push_back(OperatorName(n) + " DT2");
    }
    if (lines.lfo) {
        const auto lfo = Numbers(*lines.lfo, "LFO:", kLfoColumns, kLfoMax, result.fault);
        if (!lfo)
            return result;
        if (*lfo != std::array<std::uint16_t, 5> {})
            result.notes.push_back("the LFO (the YM2612's is one for all channels)");
    }
    // Files write 64 or 192 for a voice on both speakers, as a patch here always plays.
    if ((*ch)[0] != 64 && (*ch)[0] != 192)
        result.notes.push_back("the panning (PAN " + std::to_string((*ch)[0]) + ")");
    return result;
}
