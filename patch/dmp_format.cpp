// DMP, a tracker's instrument preset. The first byte is the version; the header after it:
//   0  (49 bytes)  FMS, FB, ALG, AMS (an FM preset without a version of its own)
//   9  (51 bytes)  instrument mode (1 = FM), a count of operators (skipped), FMS, FB, ALG, AMS
//   10 (50 bytes)  instrument mode, FMS, FB, ALG, AMS
//   11 (51 bytes)  system (2 = the YM2612 console), instrument mode, FMS, FB, ALG, AMS
// then four blocks of eleven bytes, MUL, TL, AR, D1R, SL, RR, AM, RS, DT, D2R, SSG-EG, in the
// chip's register order (OP1, OP3, OP2, OP4). DT is centred (3 = none) in the low 4 bits; the
// high 4 carry a related chip's second detune. Version 11 is written.
#include "binary_fields.h"
#include "patch_formats.h"

#include <array>

namespace {

constexpr std::uint8_t kWrittenVersion = 11;
constexpr std::uint8_t kSystemYm2612Console = 2;
constexpr std::uint8_t kSystemPsg = 3;
constexpr std::uint8_t kSystemRelatedFm = 8;
constexpr std::uint8_t kModePsg = 0;
constexpr std::uint8_t kModeFm = 1;
constexpr std::size_t kOperatorBytes = 11;
constexpr std::size_t kChannelBytes = 4;

// Where a version keeps its header bytes; -1 for a byte it does not have.
struct DmpVersion {
    std::uint8_t version;
    int system;
    int mode;
    std::size_t firstChannelField;
};

constexpr std::array<DmpVersion, 4> kVersions = { {
    { 0, -1, -1, 1 },
    { 9, -1, 1, 3 },
    { 10, -1, 1, 2 },
    { 11, 1, 2, 3 },
} };

std::size_t SizeOf(const DmpVersion& v)
{
    return v.firstChannelField + kChannelBytes + 4 * kOperatorBytes;
}

constexpr std::array<ChannelField, kChannelBytes> kChannelLayout = {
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

const DmpVersion* FindVersion(std::uint8_t version)
{
    for (const DmpVersion& v : kVersions) {
        if (v.version == version)
            return &v;
    }
    return nullptr;
}

std::string SystemFault(std::uint8_t system)
{
    const std::string head = "system " + std::to_string(system) + " is ";
    if (system == kSystemPsg)
        return head + "the console's PSG, not the YM2612 (system 2)";
    if (system == kSystemRelatedFm)
        return head + "a related FM chip, whose patches are not the YM2612's (system 2)";
    return head + "not the YM2612 console (system 2)";
}

std::string ModeFault(std::uint8_t mode)
{
    const std::string head = "instrument mode " + std::to_string(mode) + " is ";
    if (mode == kModePsg)
        return head + "a PSG instrument (volume and arpeggio sequences), not FM (mode 1)";
    return head + "not FM (mode 1)";
}

std::string WrongSizeOf(const DmpVersion& v, std::size_t actual)
{
    return "a DMP file of version " + std::to_string(v.version) + " is " + std::to_string(SizeOf(v))
        + " bytes, this one has " + std::to_string(actual);
}

// The fault of the header, "" when it is a YM2612 FM preset of a version this reads.
std::string HeaderFault(std::span<const std::uint8_t> bytes, const DmpVersion*& found)
{
    if (bytes.empty())
        return "a DMP file is 49 to 51 bytes, this one has 0";
    found = FindVersion(bytes[0]);
    if (!found)
        return "file version " + std::to_string(bytes[0])
            + " is not read (versions 0, 9, 10 and 11 are)";
    const DmpVersion& v = *found;
    if (bytes.size() < v.firstChannelField)
        return WrongSizeOf(v, bytes.size());
    if (v.system >= 0 && bytes[static_cast<std::size_t>(v.system)] != kSystemYm2612Console)
        return SystemFault(bytes[static_cast<std::size_t>(v.system)]);
    if (v.mode >= 0 && bytes[static_cast<std::size_t>(v.mode)] != kModeFm)
        return ModeFault(bytes[static_cast<std::size_t>(v.mode)]);
    if (bytes.size() != SizeOf(v))
        return WrongSizeOf(v, bytes.size());
    return {};
}

constexpr std::size_t kDetuneAt = 8; // in a block

// This program's DMP files before it wrote register order and centred detune: version 11
// with 0 for no detune and up to 7, where other programs write 3 and at most 6.
bool LooksEarlier(std::span<const std::uint8_t> bytes, const DmpVersion& v)
{
    if (v.version != kWrittenVersion)
        return false;
    bool allZero = true;
    bool anySeven = false;
    for (std::size_t block = 0; block < 4; ++block) {
        const std::uint8_t dt
            = bytes[v.firstChannelField + kChannelBytes + kOperatorBytes * block + kDetuneAt];
        allZero = allZero && dt == 0;
        anySeven = anySeven || dt == 7;
    }
    return allZero || anySeven;
}

PatchDecode Decode(std::span<const std::uint8_t> bytes, bool earlier)
{
    PatchDecode result;
    const DmpVersion* version = nullptr;
    result.fault = HeaderFault(bytes, version);
    if (!result.ok())
        return result;
    if (earlier && version->version != kWrittenVersion) {
        result.fault = "file version " + std::to_string(version->version)
            + " is not one this program wrote (version 11)";
        return result;
    }
    BinaryFields fields(bytes);
    const std::size_t first = version->firstChannelField;
    fields.takeChannel(first, kChannelLayout, result.patch);
    for (std::size_t block = 0; block < 4; ++block) {
        const std::size_t n = earlier ? block : kRegisterOrder[block];
        const OperatorBytes form { kOperatorLayout,
            earlier ? DetuneForm::Register : DetuneForm::CentredNibble };
        fields.takeOperator(
            first + kChannelBytes + kOperatorBytes * block, n, form, result.patch.operators[n]);
    }
    result.fault = fields.fault();
    result.notes = std::move(fields.notes());
    result.warnings = std::move(fields.warnings());
    if (result.ok() && !earlier && LooksEarlier(bytes, *version))
        result.warnings.push_back(kEarlierDmpHint);
    return result;
}

} // namespace

PatchDecode DecodeDmp(std::span<const std::uint8_t> bytes) { return Decode(bytes, false); }

PatchDecode DecodeEarlierDmp(std::span<const std::uint8_t> bytes) { return Decode(bytes, true); }

std::vector<std::uint8_t> EncodeDmp(const FmPatch& patch)
{
    const DmpVersion& v = *FindVersion(kWrittenVersion);
    std::vector<std::uint8_t> bytes(SizeOf(v));
    bytes[0] = kWrittenVersion;
    bytes[static_cast<std::size_t>(v.system)] = kSystemYm2612Console;
    bytes[static_cast<std::size_t>(v.mode)] = kModeFm;
    PutChannel(bytes, v.firstChannelField, kChannelLayout, patch);
    for (std::size_t block = 0; block < 4; ++block)
        PutOperator(bytes, v.firstChannelField + kChannelBytes + kOperatorBytes * block,
            { kOperatorLayout, DetuneForm::CentredNibble }, patch.operators[kRegisterOrder[block]]);
    return bytes;
}
