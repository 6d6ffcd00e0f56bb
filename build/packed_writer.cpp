/*
 * Packs 12-bit words into bytes and passes them to a sink, which keeps a failure until CloseOut
 * returns it. OpenOut has to come first, since writes without a sink do nothing. WriteOut moves
 * PackPos from 0 to 1 and then back and forth between 1 and 4, and CloseOut reads it to choose the
 * form of the end mark.
 */
#include "packed_writer.h"

#include "output/output_file.h"

#include <array>
#include <cassert>
#include <cerrno>

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

std::uint8_t HexValue(char digit)
{
    // Right only for digits and upper-case letters, which is all that kHexDigits puts into
    // PackBuffer.
    return static_cast<std::uint8_t>(digit <= '9' ? digit - '0' : digit - 'A' + 10);
}

std::uint8_t HexByte(const std::string& text, std::size_t at)
{
    return static_cast<std::uint8_t>(HexValue(text[at]) << 4 | HexValue(text[at + 1]));
}

constexpr std::int32_t kClosingWord = 0xFF0;
constexpr std::int32_t kEndMarkByte = 0xFF;

} // namespace

void PackedWriter::OpenOut(const std::string& name)
{
    auto file = std::make_unique<OutputFile>(name);
    file->open(); // a failure stays in the sink and comes back from CloseOut
    OpenOut(std::move(file));
}

void PackedWriter::OpenOut(std::unique_ptr<ByteSink> sink)
{
    assert(sink);
    CloseOutOnUnload();
    m_sink = std::move(sink);
    OutFileNo = 1;
    PackPos = 0;
}

void PackedWriter::WriteOutByte(std::int32_t value)
{
    if (!m_sink || m_sink->failed())
        return;
    const std::uint8_t byte = static_cast<std::uint8_t>(value & 0xFF);
    m_sink->write(std::span(&byte, 1));
}

void PackedWriter::WriteOut(std::int32_t word)
{
    if (!m_sink || m_sink->failed())
        return;
    assert(PackBuffer.size() == 6);
    const std::int32_t bits = word & 0xFFF; // two's complement, so -1 is 0xFFF
    const std::array<char, 3> digits { kHexDigits[bits >> 8], kHexDigits[bits >> 4 & 0xF],
        kHexDigits[bits & 0xF] };
    switch (PackPos) {
    case 0: // the caller's lead-in word
        PackPos = 1;
        break;
    case 1:
        PackBuffer[0] = digits[0];
        PackBuffer[1] = digits[1];
        PackBuffer[2] = digits[2];
        PackPos = 4;
        break;
    case 4: {
        PackBuffer[3] = digits[2];
        PackBuffer[4] = digits[0];
        PackBuffer[5] = digits[1];
        PackPos = 7;
        const std::array<std::uint8_t, 3> group { HexByte(PackBuffer, 0), HexByte(PackBuffer, 2),
            HexByte(PackBuffer, 4) };
        // Only whole groups reach the sink, so an odd last word waits in PackBuffer until
        // CloseOut.
        m_sink->write(group);
        PackPos = 1;
        break;
    }
    default:
        assert(!"PackPos is 0, 1 or 4 between calls");
    }
}

OutError PackedWriter::CloseOut()
{
    if (!m_sink) {
        OutFileNo = 0;
        OutError error = OutError::Make("write", "", EBADF);
        error.message = "No output file is open";
        return error;
    }
    if (!m_sink->failed()) {
        if (PackPos == 4) {
            // With 0x184 held this sends 18 40 FF: the closing word's 0 fills the free half byte
            // and its FF comes last.
            WriteOut(kClosingWord);
        } else {
            // PackPos is 0 or 1 here, so no word is held and one byte ends the data.
            const std::uint8_t byte = kEndMarkByte;
            m_sink->write(std::span(&byte, 1));
        }
        m_sink->commit();
    }
    // Taken before the reset destroys the sink that holds it.
    OutError error = m_sink->error();
    m_sink.reset();
    OutFileNo = 0;
    return error;
}

void PackedWriter::CloseOutOnUnload()
{
    if (m_sink) {
        m_sink->discard();
        m_sink.reset();
    }
    OutFileNo = 0;
}
