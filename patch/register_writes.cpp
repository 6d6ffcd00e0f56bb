#include "register_writes.h"

#include <cassert>

namespace {

// YM2612 registers, per operator (offsets +0 +4 +8 +C hold OP1 OP3 OP2 OP4) and channel:
//
//   30  -xxx----  detune              ----xxxx  multiple
//   40  -xxxxxxx  total level
//   50  xx------  rate scaling        ---xxxxx  attack rate
//   60  x-------  amplitude mod on    ---xxxxx  first decay rate
//   70  ---xxxxx  second decay rate
//   80  xxxx----  first decay level   ----xxxx  release rate
//   90  ----xxxx  SSG-EG
//   B0  --xxx---  feedback            -----xxx  algorithm
//   B4  x-------  left  -x------ right  --xx---- AMS  -----xxx FMS
constexpr std::array<std::uint8_t, 4> kOperatorOffset = { 0, 8, 4, 12 };

std::uint8_t Byte(std::uint32_t value) { return static_cast<std::uint8_t>(value); }

} // namespace

std::array<RegisterWrite, kPatchRegisterCount> PatchRegisterWrites(
    const FmPatch& patch, std::int32_t channel)
{
    assert(channel >= 0 && channel < 6);
    const std::uint8_t port = channel >= 3 ? 1 : 0;
    const auto slot = static_cast<std::uint8_t>(channel % 3);
    std::array<RegisterWrite, kPatchRegisterCount> writes {};
    std::size_t at = 0;
    auto put = [&](std::uint32_t base, std::uint32_t value) {
        writes[at++] = { port, Byte(base + slot), Byte(value) };
    };
    for (std::size_t n = 0; n < 4; ++n) {
        const FmOperator& o = patch.operators[n];
        const std::uint32_t off = kOperatorOffset[n];
        put(0x30 + off, (o.detune & 7u) << 4 | (o.multiple & 15u));
        put(0x40 + off, o.totalLevel & 0x7Fu);
        put(0x50 + off, (o.rateScaling & 3u) << 6 | (o.attackRate & 31u));
        put(0x60 + off, (o.amplitudeModulation & 1u) << 7 | (o.firstDecayRate & 31u));
        put(0x70 + off, o.secondDecayRate & 31u);
        put(0x80 + off, (o.firstDecayLevel & 15u) << 4 | (o.releaseRate & 15u));
        put(0x90 + off, o.ssgEg & 15u);
    }
    put(0xB0, (patch.feedback & 7u) << 3 | (patch.algorithm & 7u));
    put(0xB4,
        (patch.left & 1u) << 7 | (patch.right & 1u) << 6 | (patch.amSensitivity & 3u) << 4
            | (patch.fmSensitivity & 7u));
    assert(at == writes.size());
    return writes;
}
