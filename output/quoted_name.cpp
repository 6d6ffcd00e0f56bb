/*
 * Builds the quoted form piece by piece, copying valid UTF-8 sequences whole and escaping other
 * bytes singly; the two shorter forms both build on QuotedName, so they escape alike.
 */
#include "quoted_name.h"

#include "utf8_text.h"

#include <cstdint>

namespace {

void AppendEscape(std::string& out, std::uint8_t byte)
{
    switch (byte) {
    case '"':
        out += "\\\"";
        return;
    case '\\':
        out += "\\\\";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    default:
        break;
    }
    constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
}

bool NeedsEscape(std::uint8_t byte)
{
    return byte < 0x20 || byte == 0x7F || byte == '"' || byte == '\\';
}

} // namespace

std::string QuotedName(std::string_view name)
{
    std::string out = "\"";
    while (!name.empty()) {
        const std::size_t length = Utf8SequenceLength(name);
        // Length 0 marks a byte that starts no valid sequence; dropping only that byte lets
        // decoding resume at the next one.
        if (length == 0 || (length == 1 && NeedsEscape(static_cast<std::uint8_t>(name[0])))) {
            AppendEscape(out, static_cast<std::uint8_t>(name[0]));
            name.remove_prefix(1);
            continue;
        }
        out.append(name.substr(0, length));
        name.remove_prefix(length);
    }
    out += '"';
    return out;
}

std::string ShownName(std::string_view name)
{
    const std::string quoted = QuotedName(name);
    // Each escape is longer than its byte, so only an unescaped name grows by just the two quotes:
    // a tab between two letters gives 6 bytes, not 5.
    return quoted.size() == name.size() + 2 ? std::string(name) : quoted;
}

std::string QuotedStart(std::string_view text, std::size_t maxBytes)
{
    const std::string_view start = Utf8Prefix(text, maxBytes);
    std::string quoted = QuotedName(start);
    if (start.size() < text.size())
        quoted.insert(quoted.size() - 1, "...");
    return quoted;
}
