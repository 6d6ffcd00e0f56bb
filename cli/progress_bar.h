#pragma once

#include <cstdint>
#include <cstdio>

// A one-line progress bar redrawn in place on a terminal:
//   rendering [##############----------------]  47%
class ProgressBar {
public:
    explicit ProgressBar(std::FILE* stream)
        : m_stream(stream)
    {
    }

    // Redraws only when the shown percentage changes.
    void update(std::uint64_t done, std::uint64_t total);
    // Ends the line, if anything was drawn.
    void finish();

private:
    std::FILE* m_stream;
    int m_shown = -1;
};
