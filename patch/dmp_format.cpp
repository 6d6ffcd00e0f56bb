// DMP, a tracker's instrument preset, version 11: version, system (2 = the YM2612 console),
// instrument mode (1 = FM), FMS, FB, ALG, AMS, then eleven bytes for each of OP1..OP4: MUL,
// TL, AR, D1R, SL, RR, AM, RS, DT, D2R, SSG-EG. DT is in the chip's form (0..7).
#include "binary_fields.h"
#include "patch_formats.h"

namespace {

constexpr std::size_t kDmpSize = 51;
constexpr std::uint8_t kVersion = 11;
constexpr std::uint8_t kSystemYm2612Console = 2;
constexpr std::uint8_t kModeFm = 1;
constexpr std::size_t kFirstOperator = 7;
constexpr std::size_t kOperatorBytes = 11;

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
    FmPatch& patch = result.patch;
    patch.fmSensitivity = fields.take(3, "FMS", 7);
    patch.feedback = fields.take(4, "FB", 7);
    patch.algorithm = fields.take(5, "ALG", 7);
    patch.amSensitivity = fields.take(6, "AMS", 3);
    for (std::size_t n = 0; n < 4; ++n) {
        const std::string op = OperatorName(n) + " ";
        const std::size_t at = kFirstOperator + kOperatorBytes * n;
        FmOperator& o = patch.operators[n];
        o.multiple = fields.take(at, op + "MUL", 15);
        o.totalLevel = fields.take(at + 1, op + "TL", 127);
        o.attackRate = fields.take(at + 2, op + "AR", 31);
        o.firstDecayRate = fields.take(at + 3, op + "D1R", 31);
        o.firstDecayLevel = fields.take(at + 4, op + "SL", 15);
        o.releaseRate = fields.take(at + 5, op + "RR", 15);
        o.amplitudeModulation = fields.take(at + 6, op + "AM", 1);
        o.rateScaling = fields.take(at + 7, op + "RS", 3);
        o.detune = fields.take(at + 8, op + "DT", 7);
        o.secondDecayRate = fields.take(at + 9, op + "D2R", 31);
        o.ssgEg = fields.take(at + 10, op + "SSG-EG", 15);
    }
    result.fault = fields.fault();
    return result;
}

std::vector<std::uint8_t> EncodeDmp(const FmPatch& patch)
{
    std::vector<std::uint8_t> bytes(kDmpSize);
    bytes[0] = kVersion;
    bytes[1] = kSystemYm2612Console;
    bytes[2] = kModeFm;
    bytes[3] = patch.fmSensitivity;
    bytes[4] = patch.feedback;
    bytes[5] = patch.algorithm;
    bytes[6] = patch.amSensitivity;
    for (std::size_t n = 0; n < 4; ++n) {
        const FmOperator& o = patch.operators[n];
        const std::size_t at = kFirstOperator + kOperatorBytes * n;
        bytes[at] = o.multiple;
        bytes[at + 1] = o.totalLevel;
        bytes[at + 2] = o.attackRate;
        bytes[at + 3] = o.firstDecayRate;
        bytes[at + 4] = o.firstDecayLevel;
        bytes[at + 5] = o.releaseRate;
        bytes[at + 6] = o.amplitudeModulation;
        bytes[at + 7] = o.rateScaling;
        bytes[at + 8] = o.detune;
        bytes[at + 9] = o.secondDecayRate;
        bytes[at + 10] = o.ssgEg;
    }
    return bytes;
}
