// TFI (42 bytes) and VGI (43 bytes): algorithm, feedback, for VGI one byte of AMS and FMS as
// register B4 holds them, then ten bytes for each operator: MUL, DT, TL, RS, AR, D1R, D2R,
// RR, SL, SSG-EG. The four blocks stand in the chip's register order (OP1, OP3, OP2, OP4),
// and DT is stored 0..6 with 3 for none (stored - 3 = -3..+3).
#include "binary_fields.h"
#include "patch_formats.h"

#include <array>

namespace {

constexpr std::size_t kTfiSize = 42;
constexpr std::size_t kVgiSize = 43;
constexpr std::array<std::size_t, 4> kBlockOperator = { 0, 2, 1, 3 }; // OP1, OP3, OP2, OP4

// The chip's detune: 0 none, 1..3 up, 5..7 down by 1..3 (4 is none too).
std::uint8_t ChipDetune(std::uint8_t stored)
{
    const int steps = stored - 3;
    return static_cast<std::uint8_t>(steps >= 0 ? steps : 4 - steps);
}

std::uint8_t StoredDetune(std::uint8_t chip)
{
    const int steps = chip >= 4 ? 4 - chip : chip;
    return static_cast<std::uint8_t>(steps + 3);
}

// The operator blocks start at `first`.
void TakeOperators(BinaryFields& fields, std::size_t first, FmPatch& patch)
{
    for (std::size_t block = 0; block < 4; ++block) {
        const std::size_t n = kBlockOperator[block];
        const std::string op = OperatorName(n) + " ";
        const std::size_t at = first + 10 * block;
        FmOperator& o = patch.operators[n];
        o.multiple = fields.take(at, op + "MUL", 15);
        o.detune = ChipDetune(fields.take(at + 1, op + "DT", 6));
        o.totalLevel = fields.take(at + 2, op + "TL", 127);
        o.rateScaling = fields.take(at + 3, op + "RS", 3);
        o.attackRate = fields.take(at + 4, op + "AR", 31);
        o.firstDecayRate = fields.take(at + 5, op + "D1R", 31);
        o.secondDecayRate = fields.take(at + 6, op + "D2R", 31);
        o.releaseRate = fields.take(at + 7, op + "RR", 15);
        o.firstDecayLevel = fields.take(at + 8, op + "SL", 15);
        o.ssgEg = fields.take(at + 9, op + "SSG-EG", 15);
        o.amplitudeModulation = 0;
    }
}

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
    patch.algorithm = fields.take(0, "ALG", 7);
    patch.feedback = fields.take(1, "FB", 7);
    if (vgi) {
        // Bits 7 and 6 are the speakers in the register; files leave them as they please,
        // and a patch always plays on both.
        const std::uint8_t lfo = fields.takeBits(2, "AMS and FMS", 0xF7);
        patch.amSensitivity = static_cast<std::uint8_t>(lfo >> 4 & 3);
        patch.fmSensitivity = static_cast<std::uint8_t>(lfo & 7);
    }
    TakeOperators(fields, vgi ? 3 : 2, patch);
    result.fault = fields.fault();
    return result;
}

} // namespace

PatchDecode DecodeTfi(std::span<const std::uint8_t> bytes) { return Decode(bytes, false); }

PatchDecode DecodeVgi(std::span<const std::uint8_t> bytes) { return Decode(bytes, true); }

std::vector<std::uint8_t> EncodeTfi(const FmPatch& patch)
{
    std::vector<std::uint8_t> bytes(kTfiSize);
    bytes[0] = patch.algorithm;
    bytes[1] = patch.feedback;
    for (std::size_t block = 0; block < 4; ++block) {
        const FmOperator& o = patch.operators[kBlockOperator[block]];
        const std::size_t at = 2 + 10 * block;
        bytes[at] = o.multiple;
        bytes[at + 1] = StoredDetune(o.detune);
        bytes[at + 2] = o.totalLevel;
        bytes[at + 3] = o.rateScaling;
        bytes[at + 4] = o.attackRate;
        bytes[at + 5] = o.firstDecayRate;
        bytes[at + 6] = o.secondDecayRate;
        bytes[at + 7] = o.releaseRate;
        bytes[at + 8] = o.firstDecayLevel;
        bytes[at + 9] = o.ssgEg;
    }
    return bytes;
}
