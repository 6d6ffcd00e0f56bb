#include "packed_writer.h"

#include "output/output_file.h"

#include <array>
#include <cassert>
#include <cerrno>
#include <map>

namespace {

using HandleTable = std::map<std::int32_t, std::unique_ptr<ByteSink>>;

// The one program-wide table, like the system's open files; one user-interface thread uses it.
HandleTable& handles()
{
    static HandleTable table;
    return table;
}

ByteSink* openSink(const Module1& m)
{
    if (m.OutFileNo == 0)
        return nullptr;
    const auto it = handles().find(m.OutFileNo);
    return it == handles().end() ? nullptr : it->second.get();
}

std::int32_t nextFreeHandle()
{
    std::int32_t handle = 1;
    for (const auto& entry : handles()) {
        if (entry.first != handle)
            break;
        ++handle;
    }
    return handle;
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

std::uint8_t hexValue(char digit)
{
    return static_cast<std::uint8_t>(digit <= '9' ? digit - '0' : digit - 'A' + 10);
}

std::uint8_t hexByte(const std::string& text, std::size_t at)
{
    return static_cast<std::uint8_t>(hexValue(text[at]) << 4 | hexValue(text[at + 1]));
}

constexpr std::int32_t kClosingWord = 0xFF0;
constexpr std::int32_t kEndMarkByte = 0xFF;

} // namespace

void OpenOut(Module1& m, const std::string& name)
{
    auto file = std::make_unique<OutputFile>(name);
    file->open(); // a failure stays in the sink and comes back from CloseOut
    OpenOut(m, std::move(file));
}

void OpenOut(Module1& m, std::unique_ptr<ByteSink> sink)
{
    assert(sink);
    CloseOutOnUnload(m);
    const std::int32_t handle = nextFreeHandle();
    handles().emplace(handle, std::move(sink));
    m.OutFileNo = handle;
    m.PackPos = 0;
}

void WriteOutByte(Module1& m, std::int32_t value)
{
    ByteSink* const sink = openSink(m);
    if (!sink || sink->failed())
        return;
    const std::uint8_t byte = static_cast<std::uint8_t>(value & 0xFF);
    sink->write(std::span(&byte, 1));
}

void WriteOut(Module1& m, std::int32_t word)
{
    ByteSink* const sink = openSink(m);
    if (!sink || sink->failed())
        return;
    assert(m.PackBuffer.size() == 6);
    const std::int32_t bits = word & 0xFFF; // two's complement, so -1 is 0xFFF
    const std::array<char, 3> digits { kHexDigits[bits >> 8], kHexDigits[bits >> 4 & 0xF],
        kHexDigits[bits & 0xF] };
    switch (m.PackPos) {
    case 0: // the caller's lead-in word
        m.PackPos = 1;
        break;
    case 1:
        m.PackBuffer[0] = digits[0];
        m.PackBuffer[1] = digits[1];
        m.PackBuffer[2] = digits[2];
        m.PackPos = 4;
        break;
    case 4: {
        m.PackBuffer[3] = digits[2];
        m.PackBuffer[4] = digits[0];
        m.PackBuffer[5] = digits[1];
        m.PackPos = 7;
        const std::array<std::uint8_t, 3> group { hexByte(m.PackBuffer, 0),
            hexByte(m.PackBuffer, 2), hexByte(m.PackBuffer, 4) };
        sink->write(group);
        m.PackPos = 1;
        break;
    }
    default:
        assert(!"PackPos is 0, 1 or 4 between calls");
    }
}

OutError CloseOut(Module1& m)
{
    ByteSink* const sink = openSink(m);
    if (!sink) {
        m.OutFileNo = 0;
        OutError error = OutError::Make("write", "", EBADF);
        error.message = "No output file is open";
        return error;
    }
    if (!sink->failed()) {
        if (m.PackPos == 4) {
            WriteOut(m, kClosingWord);
        } else {
            const std::uint8_t byte = kEndMarkByte;
            sink->write(std::span(&byte, 1));
        }
        sink->commit();
    }
    OutError error = sink->error();
    handles().erase(m.OutFileNo);
    m.OutFileNo = 0;
    return error;
}

void CloseOutOnUnload(Module1& m)
{
    if (m.OutFileNo == 0)
        return;
    const auto it = handles().find(m.OutFileNo);
    if (it != handles().end()) {
        it->second->discard();
        handles().erase(it);
    }
    m.OutFileNo = 0;
}
