#pragma once

#include "fm_patch.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Every field of a patch by name, with its register range (each runs from 0), so that the
// rules, the file formats and the editor window name and check them the same way.

enum class OperatorField : std::uint8_t {
    Detune,
    Multiple,
    TotalLevel,
    RateScaling,
    AttackRate,
    FirstDecayRate,
    SecondDecayRate,
    SustainLevel,
    ReleaseRate,
    SsgEg,
    AmplitudeModulation,
};

enum class ChannelField : std::uint8_t {
    Algorithm,
    Feedback,
    AmSensitivity,
    FmSensitivity,
    Left,
    Right,
};

inline constexpr std::array<OperatorField, 11> kOperatorFields = {
    OperatorField::Detune,
    OperatorField::Multiple,
    OperatorField::TotalLevel,
    OperatorField::RateScaling,
    OperatorField::AttackRate,
    OperatorField::FirstDecayRate,
    OperatorField::SecondDecayRate,
    OperatorField::SustainLevel,
    OperatorField::ReleaseRate,
    OperatorField::SsgEg,
    OperatorField::AmplitudeModulation,
};

inline constexpr std::array<ChannelField, 6> kChannelFields = {
    ChannelField::Algorithm,
    ChannelField::Feedback,
    ChannelField::AmSensitivity,
    ChannelField::FmSensitivity,
    ChannelField::Left,
    ChannelField::Right,
};

// "OP1" .. "OP4" for operator 0..3.
inline std::string OperatorName(std::size_t n) { return "OP" + std::to_string(n + 1); }

// A field's short name as patch editors print it ("TL", "D1R", "ALG") and its largest value.
struct FieldRange {
    const char* name;
    std::uint8_t max;
};

FieldRange RangeOf(OperatorField field);
FieldRange RangeOf(ChannelField field);

std::uint8_t FieldValue(const FmOperator& op, OperatorField field);
void SetFieldValue(FmOperator& op, OperatorField field, std::uint8_t value);
std::uint8_t FieldValue(const FmPatch& patch, ChannelField field);
void SetFieldValue(FmPatch& patch, ChannelField field, std::uint8_t value);

// The value of a field's text when it is a whole number from 0 to `max`: decimal digits only,
// spaces around them allowed ("12", " 7 "); no sign, no fraction, not empty.
std::optional<std::uint8_t> FieldNumber(std::string_view text, std::uint8_t max);

// "" when every field is in its range and the name holds no control character, else the
// first fault, e.g. "OP2 TL 130 is outside 0-127".
std::string PatchFault(const FmPatch& patch);
