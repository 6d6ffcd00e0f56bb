#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

// Reads the one-byte fields of a binary patch file and keeps the first value that breaks its
// range, named by its offset and field: "byte 14 (OP3 TL) is 130, outside 0-127".
class BinaryFields {
public:
    explicit BinaryFields(std::span<const std::uint8_t> bytes)
        : m_bytes(bytes)
    {
    }

    std::uint8_t take(std::size_t at, const std::string& what, std::uint8_t max)
    {
        const std::uint8_t value = m_bytes[at];
        if (value > max && m_fault.empty())
            m_fault = "byte " + std::to_string(at) + " (" + what + ") is " + std::to_string(value)
                + ", outside 0-" + std::to_string(max);
        return value;
    }

    // A byte whose bits outside `usedMask` must be clear.
    std::uint8_t takeBits(std::size_t at, const std::string& what, std::uint8_t usedMask)
    {
        const std::uint8_t value = m_bytes[at];
        if ((value & ~usedMask) != 0 && m_fault.empty()) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%02X", value);
            m_fault = "byte " + std::to_string(at) + " (" + what + ") is " + hex
                + " hex, with bits set that the chip does not use";
        }
        return value;
    }

    const std::string& fault() const { return m_fault; }

private:
    std::span<const std::uint8_t> m_bytes;
    std::string m_fault;
};

// "a TFI file is 42 bytes, this one has 41".
inline std::string WrongSize(const char* format, std::size_t expected, std::size_t actual)
{
    return std::string("a ") + format + " file is " + std::to_string(expected)
        + " bytes, this one has " + std::to_string(actual);
}

inline std::string OperatorName(std::size_t n) { return "OP" + std::to_string(n + 1); }
