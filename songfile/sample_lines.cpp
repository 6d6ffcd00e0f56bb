/*
 * Turns samples and the drum kit into the text values of a song file and back. A sample is its
 * byte count, its base64 data and an optional name; a kit is a row of note and sample number
 * pairs, all separated by single spaces. The readers accept one spelling for each number and each
 * run of bytes, and report the first problem through error. They fill their output as they go, so
 * after a false return its contents are not to be used.
 */
#include "sample_lines.h"

#include "cell_names.h"

#include "chip/grid_cell.h"
#include "song/cell_codes.h"

#include <array>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kAlphabet. "=" gives -1 as well, which is how padding in a wrong place is caught.
int Sextet(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// The grid's cell code of a kit key (octave × 12 + semitone), with its sharp on C D F G A.
std::int32_t CodeOfKey(std::int32_t key)
{
    // Both tables are indexed by semitone. Key 42 is octave 3, semitone 6, which gives letter 3
    // with a sharp, written F#3.
    static constexpr std::array<std::int32_t, 12> kLetter = { 0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6 };
    static constexpr std::array<std::int32_t, 12> kSharp = { 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0 };
    const auto s = static_cast<std::size_t>(key % 12);
    return EncodeNote(key / 12, kLetter[s], kSharp[s]);
}

// 0 doubles as the failure result, so a caller for whom 0 is valid must test for it beforehand, as
// ParseKitLine does. Seven digits at most rule out overflow.
std::size_t ParseSize(std::string_view text)
{
    if (text.empty() || text.size() > 7 || (text.size() > 1 && text[0] == '0'))
        return 0;
    std::size_t n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return 0;
        n = n * 10 + static_cast<std::size_t>(c - '0');
    }
    return n;
}

} // namespace

std::string Base64(const std::vector<std::uint8_t>& bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    // Three bytes form a 24-bit number that is cut into four sextets. Bytes past the end count as
    // zero and their characters become "=": the single byte 0x41 gives 0x410000, sextets 16 and
    // 16, and so "QQ==".
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::uint32_t n = static_cast<std::uint32_t>(bytes[i]) << 16
            | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0)
            | (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += kAlphabet[n >> 18 & 63];
        out += kAlphabet[n >> 12 & 63];
        out += i + 1 < bytes.size() ? kAlphabet[n >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
    }
    return out;
}

bool FromBase64(std::string_view text, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    // Empty text passes and yields no bytes; ParseSampleLine turns that away by its size.
    if (text.size() % 4 != 0)
        return false;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Only the last group may be padded. In earlier groups "=" goes to Sextet like any other
        // character and is refused.
        const int pad = last ? (text[i + 3] == '=') + (text[i + 2] == '=') : 0;
        // One "=" must be the fourth character; this refuses a group such as "QQ=A".
        if (pad == 1 && text[i + 2] == '=')
            return false;
        std::uint32_t n = 0;
        for (int k = 0; k < 4 - pad; ++k) {
            const int s = Sextet(text[i + static_cast<std::size_t>(k)]);
            if (s < 0)
                return false;
            // The first sextet lands in bits 18 to 23 and each later one six bits lower; padded
            // places stay zero.
            n |= static_cast<std::uint32_t>(s) << (18 - 6 * k);
        }
        // The bits a padded group leaves unused must be clear: one way to write each.
        if ((pad == 1 && (n & 0xFF) != 0) || (pad == 2 && (n & 0xFFFF) != 0))
            return false;
        // "QQ==" arrives as 0x410000 and yields the one byte 0x41. "QR==" would be 0x411000, with
        // a spare bit set, and has been refused above.
        bytes.push_back(static_cast<std::uint8_t>(n >> 16));
        if (pad < 2)
            bytes.push_back(static_cast<std::uint8_t>(n >> 8));
        if (pad < 1)
            bytes.push_back(static_cast<std::uint8_t>(n));
    }
    return true;
}

std::string SampleLineValue(const ChipSample& sample)
{
    // The name goes last because it may contain spaces; the reader takes everything after the
    // second space as the name.
    std::string value = std::to_string(sample.data.size()) + " " + Base64(sample.data);
    if (!sample.name.empty())
        value += " " + sample.name;
    return value;
}

bool ParseSampleLine(std::string_view value, ChipSample& sample, std::string& error)
{
    const std::size_t space = value.find(' ');
    const std::size_t size = ParseSize(value.substr(0, space));
    // ParseSize's 0 covers both a malformed size and a literal zero, so a sample has at least one
    // byte.
    if (space == std::string_view::npos || size == 0 || size > kMaxSampleBytes) {
        error = "Sample does not begin with its size in bytes (1 to "
            + std::to_string(kMaxSampleBytes) + ")";
        return false;
    }
    const std::size_t nameAt = value.find(' ', space + 1);
    const std::string_view data = value.substr(
        space + 1, nameAt == std::string_view::npos ? std::string_view::npos : nameAt - space - 1);
    // The stated size must match the decoded length, which catches data cut off at a group
    // boundary that would still decode.
    if (!FromBase64(data, sample.data) || sample.data.size() != size) {
        error = "Sample's bytes are not the base64 of " + std::to_string(size) + " bytes";
        return false;
    }
    sample.name
        = nameAt == std::string_view::npos ? std::string() : std::string(value.substr(nameAt + 1));
    // The writer leaves out the space when there is no name, so a trailing space is refused here.
    if (nameAt != std::string_view::npos && sample.name.empty()) {
        error = "Sample's name is empty after its space";
        return false;
    }
    return true;
}

std::string KitLineValue(const DrumKit& kit)
{
    std::string value;
    // ParseKitLine demands rising keys, so the line reads back only if the kit is walked in key
    // order.
    for (const auto& [key, sample] : kit) {
        if (!value.empty())
            value += ' ';
        value += CellName(CodeOfKey(key)) + " " + std::to_string(sample);
    }
    return value;
}

bool ParseKitLine(std::string_view value, std::size_t samples, DrumKit& kit, std::string& error)
{
    kit.clear();
    std::int32_t lastKey = -1;
    std::size_t at = 0;
    // With <= a trailing space leads to one more round, which finds no pair and refuses the line.
    // An empty value is refused the same way.
    while (at <= value.size()) {
        const std::size_t space = value.find(' ', at);
        const std::size_t next
            = space == std::string_view::npos ? std::string_view::npos : value.find(' ', space + 1);
        if (space == std::string_view::npos) {
            error = "Kit holds a note without its sample";
            return false;
        }
        const ParsedCell note = ParseCellName(value.substr(at, space - at));
        const ChipCell cell = ChipCellOfCode(note.code);
        // "." and "off" parse as cells but have no pitch to hang a sample on.
        if (!note.ok || cell.note != CellNote::Note) {
            error = "Kit: " + std::string(value.substr(at, space - at)) + " is not a note";
            return false;
        }
        const std::string_view number = value.substr(
            space + 1, next == std::string_view::npos ? std::string_view::npos : next - space - 1);
        // Sample 0 is valid, so it is recognised before ParseSize, whose 0 would mean failure.
        const std::size_t index = number == "0" ? 0 : ParseSize(number);
        if ((index == 0 && number != "0") || index >= samples) {
            error = "Kit: " + std::string(number) + " is not one of the song's "
                + std::to_string(samples) + " samples";
            return false;
        }
        const std::int32_t key = KitKey(cell.octave, cell.semitone);
        // Starting from -1 lets key 0 come first. Demanding a strict rise refuses duplicates and
        // wrong order in one test: "C3 0 C3 1" stops at the second C3.
        if (key <= lastKey) {
            error = "Kit: the notes stand in order, each once";
            return false;
        }
        lastKey = key;
        kit[key] = static_cast<std::uint32_t>(index);
        if (next == std::string_view::npos)
            return true;
        at = next + 1;
    }
    return true;
}
