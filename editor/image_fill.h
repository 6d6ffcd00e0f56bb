#pragma once

#include <QImage>
#include <QRect>

// Fills the part of `rect` inside an RGB32 image with an opaque colour: the pixels
// QPainter::fillRect gives, written straight into the image's lines, without the painter's
// set-up, which costs more than the grid's small fills themselves.
void FillOpaque(QImage& image, const QRect& rect, QRgb colour);
