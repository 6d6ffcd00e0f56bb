#pragma once

#include <QImage>

#include <cstdint>

// The colour value (0x00BBGGRR) of a picture's pixel, or -1 outside it: the reader the main
// window hands to the hit test.
inline std::int32_t ColourValueAt(const QImage& image, std::int32_t x, std::int32_t y)
{
    if (!image.valid(x, y))
        return -1;
    const QRgb rgb = image.pixel(x, y);
    return qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16);
}
