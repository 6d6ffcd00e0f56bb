#pragma once

#include "patch_fields.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The operators in the order the chip's registers hold them, as files that copy the registers
// store their blocks: OP1, OP3, OP2, OP4.
inline constexpr std::array<std::size_t, 4> kRegisterOrder = { 0, 2, 1, 3 };

// How a binary patch file stores detune: as the register holds it (0..7, 0 and 4 none);
// centred, 0..6 with 3 for none (stored - 3 = -3..+3); or centred in the low 4 bits, 7 read
// as 6, the high 4 bits a related chip's second detune (left out, and listed as such).
enum class DetuneForm : std::uint8_t { Register, Centred, CentredNibble };

// How a binary patch file stores one operator: a byte a field, in the order `layout` names
// them.
struct OperatorBytes {
    std::span<const OperatorField> layout;
    DetuneForm detune = DetuneForm::Register;
    std::span<const OperatorField> masked {}; // taken as BinaryFields::takeMasked takes them
    bool amInFirstDecayRate = false; // AM is bit 7 of the D1R byte, as register 60 holds it
};

// Reads the one-byte fields of a binary patch file and keeps the first value that breaks its
// range, named by its offset and field: "byte 14 (OP3 TL) is 130, outside 0-127". What it
// reads in another way than the bytes say is kept as a warning, what it leaves out as a note.
class BinaryFields {
public:
    explicit BinaryFields(std::span<const std::uint8_t> bytes)
        : m_bytes(bytes)
    {
    }

    std::uint8_t take(std::size_t at, const std::string& what, std::uint8_t max);

    // A byte that holds one field of operator `n` alone, named and bounded as the field is.
    std::uint8_t take(std::size_t at, std::size_t n, OperatorField field);
    // The same with another largest value than the field's.
    std::uint8_t take(std::size_t at, std::size_t n, OperatorField field, std::uint8_t max);

    // A byte whose bits outside `usedMask` must be clear.
    std::uint8_t takeBits(std::size_t at, const std::string& what, std::uint8_t usedMask);

    // A byte of which the chip reads only the field's bits (its range is all ones): more is
    // taken without the bits above, with a warning that names the field.
    std::uint8_t takeMasked(std::size_t at, std::size_t n, OperatorField field);

    // Operator `n` stored from `at` as `form` says.
    void takeOperator(std::size_t at, std::size_t n, const OperatorBytes& form, FmOperator& op);
    // The channel's fields stored one a byte from `at`, in the order `layout` names them.
    void takeChannel(std::size_t at, std::span<const ChannelField> layout, FmPatch& patch);

    const std::string& fault() const { return m_fault; }
    std::vector<std::string>& warnings() { return m_warnings; }
    std::vector<std::string>& notes() { return m_notes; }

private:
    std::uint8_t takeNibbleDetune(std::size_t at, std::size_t n);

    std::span<const std::uint8_t> m_bytes;
    std::string m_fault;
    std::vector<std::string> m_warnings;
    std::vector<std::string> m_notes;
};

// The writing side of BinaryFields::takeOperator and takeChannel, into `bytes` from `at`.
void PutOperator(
    std::span<std::uint8_t> bytes, std::size_t at, const OperatorBytes& form, const FmOperator& op);
void PutChannel(std::span<std::uint8_t> bytes, std::size_t at, std::span<const ChannelField> layout,
    const FmPatch& patch);

// "a TFI file is 42 bytes, this one has 41".
inline std::string WrongSize(const char* format, std::size_t expected, std::size_t actual)
{
    return std::string("a ") + format + " file is " + std::to_string(expected)
        + " bytes, this one has " + std::to_string(actual);
}
