#include "byte_sink.h"

#include <cassert>
#include <cerrno>
#include <cstring>

namespace {

// Length of the valid UTF-8 sequence at the start of `text`, 0 when it is not one.
std::size_t Utf8SequenceLength(std::string_view text)
{
    const auto lead = static_cast<std::uint8_t>(text[0]);
    std::size_t length = 0;
    std::uint32_t point = 0;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        point = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<std::uint8_t>(text[i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        point = point << 6 | (next & 0x3F);
    }
    const bool overlong = (length == 3 && point < 0x800) || (length == 4 && point < 0x10000);
    const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
    if (overlong || surrogate || point > 0x10FFFF)
        return 0;
    return length;
}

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
    return quoted.size() == name.size() + 2 ? std::string(name) : quoted;
}

OutError OutError::Make(std::string_view action, std::string_view path, int code)
{
    return Make(action, path, code, std::strerror(code != 0 ? code : EIO));
}

OutError OutError::Make(
    std::string_view action, std::string_view path, int code, std::string_view reason)
{
    OutError error;
    error.code = code != 0 ? code : EIO;
    error.path = path;
    error.reason = reason;
    error.message = "Cannot " + std::string(action) + " " + QuotedName(path) + ": " + error.reason;
    return error;
}

bool ByteSink::write(std::span<const std::uint8_t> bytes)
{
    if (failed() || m_committed)
        return false;
    if (doWrite(bytes))
        return true;
    assert(failed());
    doDiscard();
    return false;
}

bool ByteSink::commit()
{
    if (failed() || m_committed)
        return false;
    if (doCommit()) {
        m_committed = true;
        return true;
    }
    assert(failed());
    doDiscard();
    return false;
}

void ByteSink::discard()
{
    if (!m_committed)
        doDiscard();
}

void ByteSink::fail(std::string_view action, std::string_view path, int code)
{
    if (!failed())
        m_error = OutError::Make(action, path, code);
}

void ByteSink::fail(
    std::string_view action, std::string_view path, int code, std::string_view reason)
{
    if (!failed())
        m_error = OutError::Make(action, path, code, reason);
}

MemorySink::MemorySink(std::vector<std::uint8_t>& out, std::size_t capacity)
    : m_out(out)
    , m_capacity(capacity)
{
    m_out.clear();
}

bool MemorySink::doWrite(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() > m_capacity - m_out.size()) {
        fail("write", "memory", ENOSPC);
        return false;
    }
    m_out.insert(m_out.end(), bytes.begin(), bytes.end());
    return true;
}
