// TFI (42 bytes) and VGI (43 bytes): algorithm, feedback, for VGI one byte of AMS and FMS as
// register B4 holds them, then ten bytes for each operator: MUL, DT, TL, RS, AR, D1R, D2R,
// RR, SL, SSG-EG. The four blocks stand in the chip's register order (OP1, OP3, OP2, OP4),
// and DT is stored 0..6 with 3 for none (stored - 3 = -3..+3). In VGI bit 7 of the D1R byte
// is AM.
#include "binary_fields.h"
#include "patch_formats.h"

#include <array>

namespace {

constexpr std::size_t kTfiSize = 42;
constexpr std::size_t kVgiSize = 43;
constexpr std::size_t kOperatorBytes = 10;

constexpr std::array<ChannelField, 2> kChannelLayout = {
    ChannelField::Algorithm,
    ChannelField::Feedback,
};

constexpr std::array<OperatorField, kOperatorBytes> kOperatorLayout = {
    OperatorField::Multiple,
    OperatorField::Detune,
    OperatorField::TotalLevel,
    OperatorField::RateScaling,
    OperatorField::AttackRate,
    OperatorField::FirstDecayRate,
    OperatorField::SecondDecayRate,
    OperatorField::ReleaseRate,
    OperatorField::SustainLevel,
    OperatorField::SsgEg,
};

// The chip reads MUL's low 4 bits; some files hold more, which other readers mask too.
constexpr std::array<OperatorField, 1> kMaskedFields = { OperatorField::Multiple };

PatchDecode Decode(std::span<const std::uint8_t> bytes, bool vgi)
{
    PatchDecode result;
    const std::size_t size = vgi ? kVgiSize : kTfiSize;
    if (bytes.size() != size) {
        result.fault = WrongSize(vgi ? "VGI" : "TFI", size, bytes.size());
        return result;
    }
    BinaryFields fields(bytes);
    FmPatch& patch = result.patch;
    fields.takeChannel(0, kChannelLayout, patch);
    if (vgi) {
        // Bits 7 and 6 are the speakers in the register; files leave them as they please,
        // and a patch always plays on both.
        const std::uint8_t lfo = fields.takeBits(2, "AMS and FMS", 0xF7);
        patch.amSensitivity = static_cast<std::uint8_t>(lfo >> 4 & 3);
        patch.fmSensitivity = static_cast<std::uint8_t>(lfo & 7);
    }
    const std::size_t first = vgi ? 3 : 2;
    for (std::size_t block = 0; block < 4; ++block) {
        const std::size_t n = kRegisterOrder[block];
        // VGI keeps AM as register 60 does, in bit 7 of the D1R byte.
        const OperatorBytes form { kOperatorLayout, DetuneForm::Centred, kMaskedFields, vgi };
        fields.takeOperator(first + kOperatorBytes * block, n, form, patch.operators[n]);
    }
    result.fault = fields.fault();
    result.warnings = std::move(fields.warnings());
    return result;
}

} // namespace

PatchDecode DecodeTfi(std::span<const std::uint8_t> bytes) { return Decode(bytes, false); }

PatchDecode DecodeVgi(std::span<const std::uint8_t> bytes) { return Decode(bytes, true); }

std::vector<std::uint8_t> EncodeTfi(const FmPatch& patch)
{
    std::vector<std::uint8_t> bytes(kTfiSize);
    PutChannel(bytes, 0, kChannelLayout, patch);
    for (std::size_t block = 0; block < 4; ++block)
        PutOperator(bytes, 2 + kOperatorBytes * block, { kOperatorLayout, DetuneForm::Centred },
            patch.operators[kRegisterOrder[block]]);
    return bytes;
}
