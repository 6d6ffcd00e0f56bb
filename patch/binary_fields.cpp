#include "binary_fields.h"

#include <cstdio>

namespace {

constexpr std::uint8_t kCentredDetuneMax = 6;

// The register's detune: 0 none, 1..3 up, 5..7 down by 1..3 (4 is none too).
std::uint8_t RegisterDetune(std::uint8_t centred)
{
    const int steps = centred - 3;
    return static_cast<std::uint8_t>(steps >= 0 ? steps : 4 - steps);
}

std::uint8_t CentredDetune(std::uint8_t chip)
{
    const int steps = chip >= 4 ? 4 - chip : chip;
    return static_cast<std::uint8_t>(steps + 3);
}

} // namespace

std::uint8_t BinaryFields::take(std::size_t at, const std::string& what, std::uint8_t max)
{
    const std::uint8_t value = m_bytes[at];
    if (value > max && m_fault.empty())
        m_fault = "byte " + std::to_string(at) + " (" + what + ") is " + std::to_string(value)
            + ", outside 0-" + std::to_string(max);
    return value;
}

std::uint8_t BinaryFields::take(std::size_t at, std::size_t n, OperatorField field)
{
    const FieldRange range = RangeOf(field);
    return take(at, OperatorName(n) + " " + range.name, range.max);
}

std::uint8_t BinaryFields::takeBits(std::size_t at, const std::string& what, std::uint8_t usedMask)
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

void BinaryFields::takeOperator(std::size_t at, std::size_t n,
    std::span<const OperatorField> layout, DetuneForm detune, FmOperator& op)
{
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const OperatorField field = layout[i];
        if (field == OperatorField::Detune && detune == DetuneForm::Centred) {
            const std::string what = OperatorName(n) + " " + RangeOf(field).name;
            op.detune = RegisterDetune(take(at + i, what, kCentredDetuneMax));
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

void PutOperator(std::span<std::uint8_t> bytes, std::size_t at,
    std::span<const OperatorField> layout, DetuneForm detune, const FmOperator& op)
{
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const OperatorField field = layout[i];
        const std::uint8_t value = FieldValue(op, field);
        bytes[at + i] = field == OperatorField::Detune && detune == DetuneForm::Centred
            ? CentredDetune(value)
            : value;
    }
}

void PutChannel(std::span<std::uint8_t> bytes, std::size_t at, std::span<const ChannelField> layout,
    const FmPatch& patch)
{
    for (std::size_t i = 0; i < layout.size(); ++i)
        bytes[at + i] = FieldValue(patch, layout[i]);
}
