// Makes the program icon, the letters "FM" in red with a blue shadow on a transparent ground,
// 32 x 32 with an 8-bit palette: `make_icon icon.png`. The letters are drawn from the pixel
// pattern below, so the picture does not depend on the fonts installed.
#include <QImage>
#include <QList>

#include <array>
#include <cstdio>

namespace {

constexpr int kIconSize = 32;
constexpr int kLettersLeft = 0;
constexpr int kLettersTop = 5;
constexpr int kShadowOffset = 2;

// '#' marks a letter pixel; 30 columns by 20 rows.
constexpr std::array<const char*, 20> kLetters = {
    "############  ###..........###",
    "############  ####........####",
    "############  #####......#####",
    "###.........  ###.##....##.###",
    "###.........  ###..##..##..###",
    "###.........  ###...####...###",
    "###.........  ###....##....###",
    "###.........  ###..........###",
    "###.........  ###..........###",
    "#########...  ###..........###",
    "#########...  ###..........###",
    "#########...  ###..........###",
    "###.........  ###..........###",
    "###.........  ###..........###",
    "###.........  ###..........###",
    "###.........  ###..........###",
    "###.........  ###..........###",
    "###.........  ###..........###",
    "###.........  ###..........###",
    "###.........  ###..........###",
};

constexpr uint kTransparent = 0;
constexpr uint kRed = 1;
constexpr uint kBlue = 2;

void Stamp(QImage& image, int left, int top, uint index)
{
    for (int row = 0; row < static_cast<int>(kLetters.size()); ++row) {
        for (int col = 0; kLetters[row][col] != '\0'; ++col) {
            if (kLetters[row][col] == '#')
                image.setPixel(left + col, top + row, index);
        }
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon <output.png>\n");
        return 2;
    }
    QImage image(kIconSize, kIconSize, QImage::Format_Indexed8);
    image.setColorTable(QList<QRgb> { qRgba(0, 0, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 255) });
    image.fill(kTransparent);
    Stamp(image, kLettersLeft + kShadowOffset, kLettersTop + kShadowOffset, kBlue);
    Stamp(image, kLettersLeft, kLettersTop, kRed);
    if (!image.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
