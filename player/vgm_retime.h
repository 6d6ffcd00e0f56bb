#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct RetimedVgm {
    bool ok = false;
    std::string error;
    std::vector<std::uint8_t> bytes;
};

// The same VGM with every wait scaled by `factor`: each event moves to the sample nearest to
// its own time times `factor`, so that the rounding never adds up. The total-samples field is
// scaled too; loop and tag offsets are cleared (the commands move). Fails on a command that is
// not one of VGM 1.50's.
RetimedVgm RetimeVgm(std::span<const std::uint8_t> vgm, double factor);
