#pragma once

#include <QImage>
#include <QRect>

// Fills the part of `rect` inside an image with an opaque colour: the pixels QPainter::fillRect
// gives. An RGB32 image's lines are written straight, without the painter's set-up, which
// costs more than the grid's small fills themselves.
void FillOpaque(QImage& image, const QRect& rect, QRgb colour);
