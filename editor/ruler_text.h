#pragma once

#include <cstdint>
#include <string>

// The ruler over the grid: for each of the 16 visible steps a field of four characters,
// a blank, the step number and blanks, cut to four (so 1000 shows as "100").
inline std::string RulerText(std::int32_t firstVisibleStep)
{
    std::string text;
    text.reserve(64);
    for (std::int32_t i = 0; i < 16; ++i) {
        std::string field(1, ' ');
        field.append(std::to_string(firstVisibleStep + i));
        field.append(3, ' ');
        field.resize(4);
        text.append(field);
    }
    return text;
}
