// Y12 (128 bytes): a dump of one channel's registers. Four 16-byte operator blocks in the
// chip's register order (OP1, OP3, OP2, OP4), each holding the registers 30 to 90 at +0 to +6
// as the chip lays them out; 16 bytes with ALG (+0) and FB (+1); three 16-byte texts, of
// which the first is the patch's name. AM is read from bit 7 of the D1R byte and SSG-EG from
// its own byte, +6, as the registers hold them.
//
//   +0  -xxx----  DT                ----xxxx  MUL
//   +1  -xxxxxxx  TL (bit 7, which the chip ignores, is masked with a warning)
//   +2  xx------  RS                ---xxxxx  AR
//   +3  x-------  AM                ---xxxxx  D1R
//   +4  ---xxxxx  D2R
//   +5  xxxx----  SL                ----xxxx  RR
//   +6  ----xxxx  SSG-EG
#include "binary_fields.h"
#include "patch_formats.h"

#include <array>

namespace {

constexpr std::size_t kY12Size = 128;
constexpr std::size_t kChannelBlock = 64;
constexpr std::size_t kNameBlock = 80;
constexpr std::size_t kNameBytes = 16;
constexpr std::array<ChannelField, 2> kChannelLayout = {
    ChannelField::Algorithm,
    ChannelField::Feedback,
};

// The name up to its first NUL; a byte that is not printable text becomes "?".
std::string NameAt(std::span<const std::uint8_t> bytes, std::size_t at)
{
    std::string name;
    for (std::size_t i = at; i < at + kNameBytes && bytes[i] != 0; ++i) {
        const std::uint8_t c = bytes[i];
        name += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    }
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

} // namespace

PatchDecode DecodeY12(std::span<const std::uint8_t> bytes)
{
    PatchDecode result;
    if (bytes.size() != kY12Size) {
        result.fault = WrongSize("Y12", kY12Size, bytes.size());
        return result;
    }
    BinaryFields fields(bytes);
    FmPatch& patch = result.patch;
    for (std::size_t block = 0; block < 4; ++block) {
        const std::size_t n = kRegisterOrder[block];
        const std::string op = OperatorName(n) + " ";
        const std::size_t at = 16 * block;
        FmOperator& o = patch.operators[n];
        const std::uint8_t dtMul = fields.takeBits(at, op + "DT and MUL", 0x7F);
        o.detune = static_cast<std::uint8_t>(dtMul >> 4 & 7);
        o.multiple = static_cast<std::uint8_t>(dtMul & 15);
        // Game dumps often have bit 7 set, which the chip ignores.
        o.totalLevel = fields.takeMasked(at + 1, n, OperatorField::TotalLevel);
        const std::uint8_t rsAr = fields.takeBits(at + 2, op + "RS and AR", 0xDF);
        o.rateScaling = static_cast<std::uint8_t>(rsAr >> 6);
        o.attackRate = static_cast<std::uint8_t>(rsAr & 31);
        const std::uint8_t amD1r = fields.takeBits(at + 3, op + "AM and D1R", 0x9F);
        o.amplitudeModulation = static_cast<std::uint8_t>(amD1r >> 7);
        o.firstDecayRate = static_cast<std::uint8_t>(amD1r & 31);
        o.secondDecayRate = fields.take(at + 4, n, OperatorField::SecondDecayRate);
        const std::uint8_t slRr = bytes[at + 5];
        o.firstDecayLevel = static_cast<std::uint8_t>(slRr >> 4);
        o.releaseRate = static_cast<std::uint8_t>(slRr & 15);
        o.ssgEg = fields.take(at + 6, n, OperatorField::SsgEg);
    }
    fields.takeChannel(kChannelBlock, kChannelLayout, patch);
    patch.name = NameAt(bytes, kNameBlock);
    result.fault = fields.fault();
    result.warnings = std::move(fields.warnings());
    return result;
}
