#pragma once

#include <QFont>
#include <QImage>

#include <cstdint>
#include <unordered_map>

class QPainter;

// Cell texts drawn once into small transparent images and then only copied: drawing the
// same few texts with the font engine on every redraw costs ten times as much.
class CellTextCache {
public:
    explicit CellTextCache(const QFont& font);

    // Draws the text of a cell code (a note, or the key-off mark " X ") with its top-left
    // corner at (x, y), leaving the pixels between the glyphs as they were.
    void draw(QPainter& painter, int x, int y, std::int32_t code);

private:
    const QImage& imageOf(std::int32_t code);

    QFont m_font;
    int m_ascent = 0;
    QSize m_size;
    std::unordered_map<std::int32_t, QImage> m_images;
};
