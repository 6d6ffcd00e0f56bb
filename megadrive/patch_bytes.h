#pragma once

#include "patch/fm_patch.h"

#include <array>
#include <cstddef>
#include <cstdint>

// A patch as the console player loads it into one channel: the operator registers 0x30, 0x34
// .. 0x9C (detune/multiple, total level, rate scaling/attack, decay 1, decay 2, level/release,
// SSG-EG; each for the operators in register order 1, 3, 2, 4), then 0xB0 (feedback,
// algorithm) and 0xB4 (speakers and LFO sensitivities). The values are the patch's register
// writes, only ordered for the player.
constexpr std::size_t kPatchByteCount = 30;

std::array<std::uint8_t, kPatchByteCount> PatchBytes(const FmPatch& patch);
