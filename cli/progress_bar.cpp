/*
 * Draws the rendering progress as a bar and a percentage, rewriting one terminal line. The last
 * percentage shown is kept, so frequent calls cost no output.
 */
#include "progress_bar.h"

namespace {

constexpr int kWidth = 30;

} // namespace

void ProgressBar::update(std::uint64_t done, std::uint64_t total)
{
    // An empty job counts as complete.
    const int percent = total == 0 ? 100 : static_cast<int>(done * 100 / total);
    if (percent == m_shown)
        return;
    m_shown = percent;
    char bar[kWidth + 1];
    // Rounded down: 47% gives 47 * 30 / 100 = 14 filled cells.
    const int filled = percent * kWidth / 100;
    for (int i = 0; i < kWidth; ++i)
        bar[i] = i < filled ? '#' : '-';
    bar[kWidth] = '\0';
    std::fprintf(m_stream, "\rrendering [%s] %3d%%", bar, percent);
    std::fflush(m_stream);
}

void ProgressBar::finish()
{
    if (m_shown >= 0)
        std::fputc('\n', m_stream);
    // Back to the undrawn state, so a later update draws even at 0%.
    m_shown = -1;
}
