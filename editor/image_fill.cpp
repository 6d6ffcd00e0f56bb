#include "image_fill.h"

#include <QPainter>
#include <algorithm>

#include <cstring>

void FillOpaque(QImage& image, const QRect& rect, QRgb colour)
{
    if (image.format() != QImage::Format_RGB32) {
        QPainter(&image).fillRect(rect, QColor(colour));
        return;
    }
    const QRect inside = rect & image.rect();
    if (inside.isEmpty())
        return;
    const QRgb pixel = colour | 0xFF000000U; // RGB32 keeps its unused byte at 0xFF
    const qsizetype stride = image.bytesPerLine();
    uchar* const top = image.bits() + inside.top() * stride + inside.left() * 4;
    if (inside.width() < 16) {
        // Narrow: a copy call per line would cost more than the few pixels.
        for (int y = 0; y < inside.height(); ++y)
            std::fill_n(reinterpret_cast<QRgb*>(top + y * stride), inside.width(), pixel);
        return;
    }
    // One line by hand, the others copied from it: libc's copy is vectorised.
    std::fill_n(reinterpret_cast<QRgb*>(top), inside.width(), pixel);
    const std::size_t bytes = static_cast<std::size_t>(inside.width()) * sizeof(QRgb);
    for (int y = 1; y < inside.height(); ++y)
        std::memcpy(top + y * stride, top, bytes);
}
