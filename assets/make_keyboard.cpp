// Makes the keyboard picture from its layers: `make_keyboard keyboard.png`.
#include "editor/keyboard_picture.h"

#include <QImage>
#include <QList>

#include <cstdio>

namespace {

// Red sits in the lowest byte and blue in the third, the reverse of QRgb: 0x0000FF becomes pure
// red.
QRgb ToRgb(std::int32_t value)
{
    return qRgb(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_keyboard <output.png>\n");
        return 2;
    }
    // A four-entry palette keeps the file at exactly the picture's four colours.
    const QList<std::int32_t> colours { kKeyboardWhite, kKeyboardBlack, kKeyboardGrey,
        kKeyboardMagenta };
    QImage image(kKeyboardWidth, kKeyboardHeight, QImage::Format_Indexed8);
    QList<QRgb> table;
    // The table keeps the order of colours, so a colour's position in that list is also its
    // palette index. KeyboardPixel must return one of the four listed values, because indexOf
    // answers -1 for anything else.
    for (const std::int32_t colour : colours)
        table.append(ToRgb(colour));
    image.setColorTable(table);
    for (std::int32_t y = 0; y < kKeyboardHeight; ++y) {
        for (std::int32_t x = 0; x < kKeyboardWidth; ++x)
            image.setPixel(x, y, static_cast<uint>(colours.indexOf(KeyboardPixel(x, y))));
    }
    // The format is named outright, so the file is a PNG whatever its extension.
    if (!image.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "make_keyboard: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
