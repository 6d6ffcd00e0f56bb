#pragma once

#include <QFont>
#include <QImage>

#include <cstdint>
#include <unordered_map>
#include <vector>

// Cell texts drawn once into small transparent images and then only copied: drawing the
// same few texts with the font engine on every redraw costs ten times as much. The grid's
// font has no antialiasing, so a text's pixels are either wholly its colour or untouched;
// they are kept as runs along each line and copied straight into the grid's image.
class CellTextCache {
public:
    explicit CellTextCache(const QFont& font);

    // Draws the text of a cell code (a note, or the key-off mark " X ") into an image with its
    // top-left corner at (x, y), leaving the pixels between the glyphs as they were.
    void draw(QImage& target, int x, int y, std::int32_t code);

private:
    // Opaque pixels of one colour along one line of a text image: `length` from (x, y).
    struct Run {
        std::int16_t x = 0;
        std::int16_t y = 0;
        std::int32_t length = 0;
        QRgb pixel = 0;
    };
    struct Text {
        QImage image;
        std::vector<Run> runs;
        QRect bounds; // of the opaque pixels, relative to the text's corner
        bool blended = false; // some pixel is partly transparent: drawn with a painter
    };
    const Text& textOf(std::int32_t code);

    QFont m_font;
    int m_ascent = 0;
    QSize m_size;
    std::unordered_map<std::int32_t, Text> m_texts;
};
