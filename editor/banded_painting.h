#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

class QPainter;

// Fills and image copies in bands of a few dozen rows. Qt's raster engine hands an operation
// of about a hundred rows or more to its thread pool, and waking those threads costs more
// than the few microseconds the grid's fills and copies take on one thread. The pixels are
// the same either way.
void FillInBands(QPainter& painter, const QRect& rect, const QColor& colour);

// Draws the part `source` of `image` with its top-left corner at `target`.
void DrawImageInBands(QPainter& painter, QPoint target, const QImage& image, const QRect& source);
