#include "patch_bytes.h"

namespace {

// Register order of the operators: offsets +0 +4 +8 +12 are operators 1 3 2 4.
constexpr std::array<std::size_t, 4> kOperatorInRegisterOrder = { 0, 2, 1, 3 };
constexpr std::uint8_t kStereoBoth = 0xC0;

std::uint8_t OperatorRegister(const FmOperator& o, std::size_t group)
{
    switch (group) {
    case 0:
        return static_cast<std::uint8_t>((o.detune & 7) << 4 | (o.multiple & 15));
    case 1:
        return o.totalLevel & 0x7F;
    case 2:
        return static_cast<std::uint8_t>((o.rateScaling & 3) << 6 | (o.attackRate & 31));
    case 3:
        return o.firstDecayRate & 31;
    case 4:
        return o.secondDecayRate & 31;
    case 5:
        return static_cast<std::uint8_t>((o.firstDecayLevel & 15) << 4 | (o.releaseRate & 15));
    default:
        return 0; // SSG-EG off
    }
}

} // namespace

std::array<std::uint8_t, kPatchByteCount> PatchBytes(const FmPatch& patch)
{
    std::array<std::uint8_t, kPatchByteCount> bytes {};
    std::size_t at = 0;
    for (std::size_t group = 0; group < 7; ++group) {
        for (const std::size_t op : kOperatorInRegisterOrder)
            bytes[at++] = OperatorRegister(patch.operators[op], group);
    }
    bytes[at++] = static_cast<std::uint8_t>((patch.feedback & 7) << 3 | (patch.algorithm & 7));
    bytes[at] = kStereoBoth;
    return bytes;
}
