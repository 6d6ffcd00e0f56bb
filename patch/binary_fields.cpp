/*
 * Moves FM patch fields between a file's bytes and the patch structs, led by layouts that name the
 * field of each byte. Reading goes through BinaryFields, which carries on after a bad value and
 * keeps the first fault, so a caller must look at fault() before it uses the patch. PutOperator
 * and PutChannel write the same layouts back. Offsets are not checked on either side: the caller
 * makes sure that the bytes cover the whole layout, as the DMP code does by comparing the file's
 * size first.
 */
#include "binary_fields.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::uint8_t kCentredDetuneMax = 6;
constexpr std::uint8_t kNibbleDetuneMax = 7; // read as 6

std::string Where(std::size_t at, const std::string& what)
{
    return "byte " + std::to_string(at) + " (" + what + ")";
}

// The register's detune: 0 none, 1..3 up, 5..7 down by 1..3 (4 is none too).
std::uint8_t RegisterDetune(std::uint8_t centred)
{
    // Stored 5 is +2 and gives 2; stored 1 is -2 and gives 4 + 2 = 6.
    const int steps = centred - 3;
    return static_cast<std::uint8_t>(steps >= 0 ? steps : 4 - steps);
}

std::uint8_t CentredDetune(std::uint8_t chip)
{
    // Register 6 is -2 and gives 1. Both 0 and 4 give 3, so a 4 that is written and read back
    // becomes 0.
    const int steps = chip >= 4 ? 4 - chip : chip;
    return static_cast<std::uint8_t>(steps + 3);
}

} // namespace

std::uint8_t BinaryFields::take(std::size_t at, const std::string& what, std::uint8_t max)
{
    const std::uint8_t value = m_bytes[at];
    // Later faults are dropped, so the message names the first bad byte in reading order. The
    // value is returned even when it is out of range.
    if (value > max && m_fault.empty())
        m_fault = Where(at, what) + " is " + std::to_string(value) + ", outside 0-"
            + std::to_string(max);
    return value;
}

std::uint8_t BinaryFields::take(std::size_t at, std::size_t n, OperatorField field)
{
    return take(at, n, field, RangeOf(field).max);
}

std::uint8_t BinaryFields::take(
    std::size_t at, std::size_t n, OperatorField field, std::uint8_t max)
{
    if (m_bytes[at] <= max)
        return m_bytes[at]; // the field's name only for a fault
    return take(at, OperatorName(n) + " " + RangeOf(field).name, max);
}

std::uint8_t BinaryFields::takeBits(std::size_t at, const std::string& what, std::uint8_t usedMask)
{
    const std::uint8_t value = m_bytes[at];
    if ((value & ~usedMask) != 0 && m_fault.empty()) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02X", value);
        m_fault = Where(at, what) + " is " + hex + " hex, with bits set that the chip does not use";
    }
    return value;
}

std::uint8_t BinaryFields::takeMasked(std::size_t at, std::size_t n, OperatorField field)
{
    const FieldRange range = RangeOf(field);
    const std::uint8_t value = m_bytes[at];
    // The largest value doubles as the mask, which works only for a range of all ones: with 31, a
    // byte of 69 is kept as 5.
    const auto kept = static_cast<std::uint8_t>(value & range.max);
    if (value != kept)
        m_warnings.push_back(Where(at, OperatorName(n) + " " + range.name) + " is "
            + std::to_string(value) + ", outside 0-" + std::to_string(range.max) + "; read as "
            + std::to_string(kept) + ", the bits the chip takes");
    return kept;
}

std::uint8_t BinaryFields::takeNibbleDetune(std::size_t at, std::size_t n)
{
    const std::uint8_t byte = m_bytes[at];
    auto where = [&] { return Where(at, OperatorName(n) + " DT"); };
    if (byte >> 4 != 0)
        m_notes.push_back(OperatorName(n) + " DT2");
    // Byte 0x17 notes DT2 for its high 4 bits; its low 7 becomes 6, which is +3, so register value
    // 3 is returned. A low half of 8 or more is a fault and is not lowered to 6.
    auto centred = static_cast<std::uint8_t>(byte & 15);
    if (centred > kNibbleDetuneMax && m_fault.empty())
        m_fault = where() + " is " + std::to_string(centred) + " in its low 4 bits, outside 0-"
            + std::to_string(kNibbleDetuneMax);
    if (centred == kNibbleDetuneMax) {
        centred = kCentredDetuneMax;
        m_warnings.push_back(where() + " is 7, read as 6 (+3), the largest detune up");
    }
    return RegisterDetune(centred);
}

void BinaryFields::takeOperator(
    std::size_t at, std::size_t n, const OperatorBytes& form, FmOperator& op)
{
    const std::span<const OperatorField> layout = form.layout;
    // The order of the branches matters: a centred detune or a D1R byte with AM is handled before
    // `masked` is looked at, so listing such a field there changes nothing.
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const OperatorField field = layout[i];
        if (field == OperatorField::Detune && form.detune == DetuneForm::Centred) {
            op.detune = RegisterDetune(take(at + i, n, field, kCentredDetuneMax));
        } else if (field == OperatorField::Detune && form.detune == DetuneForm::CentredNibble) {
            op.detune = takeNibbleDetune(at + i, n);
        } else if (field == OperatorField::FirstDecayRate && form.amInFirstDecayRate) {
            // 0x9F lets through bit 7 for AM and bits 0-4 for D1R: 0x8A gives AM 1 and D1R 10. One
            // layout entry fills two fields here.
            const std::uint8_t amD1r = takeBits(at + i, OperatorName(n) + " AM and D1R", 0x9F);
            op.amplitudeModulation = static_cast<std::uint8_t>(amD1r >> 7);
            op.firstDecayRate = static_cast<std::uint8_t>(amD1r & 31);
        } else if (std::find(form.masked.begin(), form.masked.end(), field) != form.masked.end()) {
            SetFieldValue(op, field, takeMasked(at + i, n, field));
        } else {
            SetFieldValue(op, field, take(at + i, n, field));
        }
    }
}

void BinaryFields::takeChannel(std::size_t at, std::span<const ChannelField> layout, FmPatch& patch)
{
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const FieldRange range = RangeOf(layout[i]);
        SetFieldValue(patch, layout[i], take(at + i, range.name, range.max));
    }
}

void PutOperator(
    std::span<std::uint8_t> bytes, std::size_t at, const OperatorBytes& form, const FmOperator& op)
{
    for (std::size_t i = 0; i < form.layout.size(); ++i) {
        const OperatorField field = form.layout[i];
        std::uint8_t value = FieldValue(op, field);
        // Both centred forms are written alike. Register values 0-7 become 0-6, so the high 4 bits
        // stay clear and the 7 that takeNibbleDetune warns about is never written.
        if (field == OperatorField::Detune && form.detune != DetuneForm::Register)
            value = CentredDetune(value);
        // Undoes the split in takeOperator: D1R 10 with AM 1 is written as 138. Without this the
        // tremolo switch would be lost unless the layout also names it.
        if (field == OperatorField::FirstDecayRate && form.amInFirstDecayRate)
            value = static_cast<std::uint8_t>(value | op.amplitudeModulation << 7);
        bytes[at + i] = value;
    }
}

void PutChannel(std::span<std::uint8_t> bytes, std::size_t at, std::span<const ChannelField> layout,
    const FmPatch& patch)
{
    // Values go out without a range check, so a field out of range in the patch would make a file
    // that takeChannel reports as faulty.
    for (std::size_t i = 0; i < layout.size(); ++i)
        bytes[at + i] = FieldValue(patch, layout[i]);
}
