#pragma once

#include <cstdint>
#include <string>

// The ruler over the grid: for each of the 16 visible steps a field of four characters,
// a blank, the step number and blanks, cut to four (so 1000 shows as "100").
inline std::string RulerText(std::int32_t firstVisibleStep)
{
    std::string text;
    for (std::int32_t i = 0; i < 16; ++i)
        text += (" " + std::to_string(firstVisibleStep + i) + "   ").substr(0, 4);
    return text;
}
