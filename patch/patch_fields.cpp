/*
 * Gives uniform access to a patch's fields by enum value, and checks numbers against each field's
 * range. Two private selectors turn an enum value into a reference to the matching struct member,
 * and the getters and setters are thin layers over them. The range tables supply both the printed
 * name and the limit, which PatchFault combines with the getters to walk a whole patch. Setters
 * store what they are given, so a range check has to come from FieldNumber beforehand or
 * PatchFault afterwards.
 */
#include "patch_fields.h"

namespace {

// Indexed by the enums' values.
constexpr std::array<FieldRange, 11> kOperatorRanges = { {
    { "DT", 7 },
    { "MUL", 15 },
    { "TL", 127 },
    { "RS", 3 },
    { "AR", 31 },
    { "D1R", 31 },
    { "D2R", 31 },
    { "SL", 15 },
    { "RR", 15 },
    { "SSG-EG", 15 },
    { "AM", 1 },
} };

// The rows follow the order of ChannelField; a new or moved enumerator needs the same change here,
// or names and limits shift to the wrong field.
constexpr std::array<FieldRange, 6> kChannelRanges = { {
    { "ALG", 7 },
    { "FB", 7 },
    { "AMS", 3 },
    { "FMS", 7 },
    { "L", 1 },
    { "R", 1 },
} };

// Op is deduced as const or non-const, so one switch serves both the getter and the setter. The
// deduced return type requires all the members returned here to have the same type.
template <typename Op> auto& OperatorMember(Op& op, OperatorField field)
{
    switch (field) {
    case OperatorField::Detune:
        return op.detune;
    case OperatorField::Multiple:
        return op.multiple;
    case OperatorField::TotalLevel:
        return op.totalLevel;
    case OperatorField::RateScaling:
        return op.rateScaling;
    case OperatorField::AttackRate:
        return op.attackRate;
    case OperatorField::FirstDecayRate:
        return op.firstDecayRate;
    case OperatorField::SecondDecayRate:
        return op.secondDecayRate;
    // The sustain level is the one field whose struct member goes by another name,
    // firstDecayLevel.
    case OperatorField::SustainLevel:
        return op.firstDecayLevel;
    case OperatorField::ReleaseRate:
        return op.releaseRate;
    case OperatorField::SsgEg:
        return op.ssgEg;
    case OperatorField::AmplitudeModulation:
        break;
    }
    return op.amplitudeModulation;
}

// Works as OperatorMember does; the last enumerator breaks out to the final return so that the
// function returns on every path.
template <typename Patch> auto& ChannelMember(Patch& patch, ChannelField field)
{
    switch (field) {
    case ChannelField::Algorithm:
        return patch.algorithm;
    case ChannelField::Feedback:
        return patch.feedback;
    case ChannelField::AmSensitivity:
        return patch.amSensitivity;
    case ChannelField::FmSensitivity:
        return patch.fmSensitivity;
    case ChannelField::Left:
        return patch.left;
    case ChannelField::Right:
        break;
    }
    return patch.right;
}

// to_string promotes the byte to int, so it prints as a number: "ALG", 9 and 7 give "ALG 9 is
// outside 0-7".
std::string OutOfRange(const std::string& what, std::uint8_t value, std::uint8_t max)
{
    return what + " " + std::to_string(value) + " is outside 0-" + std::to_string(max);
}

} // namespace

// The index is not checked, so `field` must be one of the declared enumerators.
FieldRange RangeOf(OperatorField field) { return kOperatorRanges[static_cast<std::size_t>(field)]; }

FieldRange RangeOf(ChannelField field) { return kChannelRanges[static_cast<std::size_t>(field)]; }

std::uint8_t FieldValue(const FmOperator& op, OperatorField field)
{
    return OperatorMember(op, field);
}

void SetFieldValue(FmOperator& op, OperatorField field, std::uint8_t value)
{
    OperatorMember(op, field) = value;
}

std::uint8_t FieldValue(const FmPatch& patch, ChannelField field)
{
    return ChannelMember(patch, field);
}

void SetFieldValue(FmPatch& patch, ChannelField field, std::uint8_t value)
{
    ChannelMember(patch, field) = value;
}

std::optional<std::uint8_t> FieldNumber(std::string_view text, std::uint8_t max)
{
    // Only the space character is trimmed; a tab is left in place and fails the digit test below.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.empty())
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
        // Testing after each digit also prevents overflow: `value` is at most 255 before the next
        // multiplication, so it cannot pass 2559. With a max of 127, "130" goes 1, 13, 130 and is
        // refused at the last digit, while "007" gives 7.
        if (value > max)
            return std::nullopt;
    }
    return static_cast<std::uint8_t>(value);
}

std::string PatchFault(const FmPatch& patch)
{
    // Channel fields are checked before the operators and the name last, which decides the fault
    // reported when there are several.
    for (const ChannelField field : kChannelFields) {
        const FieldRange range = RangeOf(field);
        if (FieldValue(patch, field) > range.max)
            return OutOfRange(range.name, FieldValue(patch, field), range.max);
    }
    for (std::size_t n = 0; n < patch.operators.size(); ++n) {
        for (const OperatorField field : kOperatorFields) {
            const FieldRange range = RangeOf(field);
            const std::uint8_t value = FieldValue(patch.operators[n], field);
            if (value > range.max)
                return OutOfRange(OperatorName(n) + " " + range.name, value, range.max);
        }
    }
    for (const char c : patch.name) {
        // Compared as unsigned, so bytes from 0x80 up, as in UTF-8 names, pass; as a signed char
        // they would be negative and fall below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return "the name holds a control character";
    }
    return {};
}
