// DMP, a tracker's instrument preset, version 11: version, system (2 = the YM2612 console),
// instrument mode (1 = FM), FMS, FB, ALG, AMS, then eleven bytes for each of OP1..OP4: MUL,
// TL, AR, D1R, SL, RR, AM, RS, DT, D2R, SSG-EG. DT is in the chip's form (0..7).
#include "binary_fields.h"
#include "patch_formats.h"

#include <array>

namespace {

constexpr std::size_t kDmpSize = 51;
constexpr std::uint8_t kVersion = 11;
constexpr std::uint8_t kSystemYm2612Console = 2;
constexpr std::uint8_t kModeFm = 1;
constexpr std::size_t kFirstChannelField = 3;
constexpr std::size_t kFirstOperator = 7;
constexpr std::size_t kOperatorBytes = 11;

constexpr std::array<ChannelField, 4> kChannelLayout = {
    ChannelField::FmSensitivity,
    ChannelField::Feedback,
    ChannelField::Algorithm,
    ChannelField::AmSensitivity,
};

constexpr std::array<OperatorField, kOperatorBytes> kOperatorLayout = {
    OperatorField::Multiple,
    OperatorField::TotalLevel,
    OperatorField::AttackRate,
    OperatorField::FirstDecayRate,
    OperatorField::SustainLevel,
    OperatorField::ReleaseRate,
    OperatorField::AmplitudeModulation,
    OperatorField::RateScaling,
    OperatorField::Detune,
    OperatorField::SecondDecayRate,
    OperatorField::SsgEg,
};

} // namespace

PatchDecode DecodeDmp(std::span<const std::uint8_t> bytes)
{
    PatchDecode result;
    if (bytes.size() < 3) {
        result.fault = WrongSize("DMP", kDmpSize, bytes.size());
        return result;
    }
    // Earlier versions have another layout (no system byte); later ones are unknown.
    if (bytes[0] != kVersion) {
        result.fault = "file version " + std::to_string(bytes[0]) + " is not read (only version "
            + std::to_string(kVersion) + ")";
        return result;
    }
    if (bytes[1] != kSystemYm2612Console) {
        result.fault
            = "system " + std::to_string(bytes[1]) + " is not the YM2612 console (system 2)";
        return result;
    }
    if (bytes[2] != kModeFm) {
        result.fault = "instrument mode " + std::to_string(bytes[2]) + " is not FM (mode 1)";
        return result;
    }
    if (bytes.size() != kDmpSize) {
        result.fault = WrongSize("DMP", kDmpSize, bytes.size());
        return result;
    }
    BinaryFields fields(bytes);
    fields.takeChannel(kFirstChannelField, kChannelLayout, result.patch);
    for (std::size_t n = 0; n < 4; ++n)
        fields.takeOperator(kFirstOperator + kOperatorBytes * n, n, kOperatorLayout,
            DetuneForm::Register, result.patch.operators[n]);
    result.fault = fields.fault();
    return result;
}

std::vector<std::uint8_t> EncodeDmp(const FmPatch& patch)
{
    std::vector<std::uint8_t> bytes(kDmpSize);
    bytes[0] = kVersion;
    bytes[1] = kSystemYm2612Console;
    bytes[2] = kModeFm;
    PutChannel(bytes, kFirstChannelField, kChannelLayout, patch);
    for (std::size_t n = 0; n < 4; ++n)
        PutOperator(bytes, kFirstOperator + kOperatorBytes * n, kOperatorLayout,
            DetuneForm::Register, patch.operators[n]);
    return bytes;
}
