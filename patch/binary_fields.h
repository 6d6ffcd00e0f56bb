#pragma once

#include "patch_fields.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// The operators in the order the chip's registers hold them, as files that copy the registers
// store their blocks: OP1, OP3, OP2, OP4.
inline constexpr std::array<std::size_t, 4> kRegisterOrder = { 0, 2, 1, 3 };

// How a binary patch file stores detune: as the register holds it (0..7, 0 and 4 none), or
// centred, 0..6 with 3 for none (stored - 3 = -3..+3).
enum class DetuneForm : std::uint8_t { Register, Centred };

// Reads the one-byte fields of a binary patch file and keeps the first value that breaks its
// range, named by its offset and field: "byte 14 (OP3 TL) is 130, outside 0-127".
class BinaryFields {
public:
    explicit BinaryFields(std::span<const std::uint8_t> bytes)
        : m_bytes(bytes)
    {
    }

    std::uint8_t take(std::size_t at, const std::string& what, std::uint8_t max);

    // A byte that holds one field of operator `n` alone, named and bounded as the field is.
    std::uint8_t take(std::size_t at, std::size_t n, OperatorField field);

    // A byte whose bits outside `usedMask` must be clear.
    std::uint8_t takeBits(std::size_t at, const std::string& what, std::uint8_t usedMask);

    // Operator `n` stored one field a byte from `at`, in the order `layout` names them.
    void takeOperator(std::size_t at, std::size_t n, std::span<const OperatorField> layout,
        DetuneForm detune, FmOperator& op);
    // The channel's fields stored one a byte from `at`, in the order `layout` names them.
    void takeChannel(std::size_t at, std::span<const ChannelField> layout, FmPatch& patch);

    const std::string& fault() const { return m_fault; }

private:
    std::span<const std::uint8_t> m_bytes;
    std::string m_fault;
};

// The writing side of BinaryFields::takeOperator and takeChannel, into `bytes` from `at`.
void PutOperator(std::span<std::uint8_t> bytes, std::size_t at,
    std::span<const OperatorField> layout, DetuneForm detune, const FmOperator& op);
void PutChannel(std::span<std::uint8_t> bytes, std::size_t at, std::span<const ChannelField> layout,
    const FmPatch& patch);

// "a TFI file is 42 bytes, this one has 41".
inline std::string WrongSize(const char* format, std::size_t expected, std::size_t actual)
{
    return std::string("a ") + format + " file is " + std::to_string(expected)
        + " bytes, this one has " + std::to_string(actual);
}
