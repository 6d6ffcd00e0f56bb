/*
 * Splits a fill or an image copy into bands of at most kBandRows rows, painted from top to bottom.
 */
#include "banded_painting.h"

#include <QPainter>

#include <algorithm>

namespace {

// Well below the height from which the raster engine splits an operation over threads.
constexpr int kBandRows = 64;

} // namespace

void FillInBands(QPainter& painter, const QRect& rect, const QColor& colour)
{
    // QRect's bottom() is the last row inside, hence the + 1: 150 rows give bands of 64, 64 and
    // 22.
    for (int top = rect.top(); top <= rect.bottom(); top += kBandRows)
        painter.fillRect(
            QRect(rect.left(), top, rect.width(), std::min(kBandRows, rect.bottom() - top + 1)),
            colour);
}

void DrawImageInBands(QPainter& painter, QPoint target, const QImage& image, const QRect& source)
{
    for (int top = source.top(); top <= source.bottom(); top += kBandRows) {
        const QRect band(
            source.left(), top, source.width(), std::min(kBandRows, source.bottom() - top + 1));
        // With source top 10 and target y 100, the band from row 74 lands at 164.
        painter.drawImage(target + QPoint(0, top - source.top()), image, band);
    }
}
