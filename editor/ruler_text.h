#pragma once

#include <cstdint>
#include <string>

// The ruler over the grid: for each visible step (16 on the classic grid) a field of four
// characters, a blank, the step number and blanks, cut to four (so 1000 shows as "100").
inline std::string RulerText(std::int32_t firstVisibleStep, std::int32_t columns = 16)
{
    std::string text;
    text.reserve(static_cast<std::size_t>(columns) * 4);
    for (std::int32_t i = 0; i < columns; ++i) {
        std::string field(1, ' ');
        field.append(std::to_string(firstVisibleStep + i));
        field.append(3, ' ');
        field.resize(4);
        text.append(field);
    }
    return text;
}
