#pragma once

#include "fm_patch.h"

#include <array>
#include <cstdint>

// One write to the YM2612: port 0 serves channels 0..2, port 1 channels 3..5.
struct RegisterWrite {
    std::uint8_t port;
    std::uint8_t address;
    std::uint8_t value;

    bool operator==(const RegisterWrite&) const = default;
};

// Seven registers for each of the four operators and two for the channel.
constexpr std::size_t kPatchRegisterCount = 4 * 7 + 2;

// The writes that give channel `channel` (0..5) the sound of `patch`: for OP1, OP2, OP3, OP4
// in turn the registers 30 to 90, then B0 and B4. Fields are masked to their widths; check
// a patch with PatchFault first.
std::array<RegisterWrite, kPatchRegisterCount> PatchRegisterWrites(
    const FmPatch& patch, std::int32_t channel);
