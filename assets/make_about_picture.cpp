// Draws the About box's picture: a person holding a large portable stereo in front of a brick
// wall, the face covered by a drawn cartoon face. Usage: make_about_picture out.jpg

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>

namespace {

constexpr int kWidth = 181;
constexpr int kHeight = 197;

const QColor kOutline(30, 24, 20);
const QColor kSkin(224, 172, 130);

void DrawWall(QPainter& p)
{
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0.0, QColor(120, 70, 60));
    sky.setColorAt(1.0, QColor(70, 40, 40));
    p.fillRect(0, 0, kWidth, kHeight, sky);
    p.setPen(QPen(QColor(150, 140, 130), 1));
    for (int y = 0; y < kHeight; y += 12) {
        p.drawLine(0, y, kWidth, y);
        const int shift = (y / 12) % 2 == 0 ? 0 : 14;
        for (int x = shift; x < kWidth; x += 28)
            p.drawLine(x, y, x, y + 12);
    }
}

void DrawBody(QPainter& p)
{
    p.setPen(QPen(kOutline, 1.5));
    // Jeans below the stereo.
    p.setBrush(QColor(50, 80, 150));
    p.drawRect(QRectF(52, 160, 77, 40));
    p.drawLine(QPointF(90, 170), QPointF(90, 200));
    // Shirt from the shoulders down.
    QPainterPath shirt;
    shirt.moveTo(44, 96);
    shirt.cubicTo(50, 80, 70, 76, 90, 76);
    shirt.cubicTo(110, 76, 130, 80, 137, 96);
    shirt.lineTo(132, 165);
    shirt.lineTo(49, 165);
    shirt.closeSubpath();
    p.setBrush(QColor(40, 150, 70));
    p.drawPath(shirt);
    // Neck.
    p.setBrush(kSkin);
    p.drawRect(QRectF(81, 66, 18, 14));
    // Arms reaching down to the stereo's ends.
    p.setBrush(QColor(40, 150, 70));
    p.drawPolygon(QPolygonF({ { 44, 96 }, { 56, 100 }, { 34, 132 }, { 20, 126 } }));
    p.drawPolygon(QPolygonF({ { 137, 96 }, { 125, 100 }, { 147, 132 }, { 161, 126 } }));
}

void DrawSpeaker(QPainter& p, QPointF centre)
{
    QRadialGradient cone(centre, 22);
    cone.setColorAt(0.0, QColor(90, 90, 95));
    cone.setColorAt(0.7, QColor(25, 25, 28));
    cone.setColorAt(1.0, QColor(60, 60, 65));
    p.setPen(QPen(QColor(190, 190, 200), 2));
    p.setBrush(cone);
    p.drawEllipse(centre, 22, 22);
    p.setPen(QPen(QColor(120, 120, 130), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, 14, 14);
    p.setBrush(QColor(170, 170, 180));
    p.drawEllipse(centre, 5, 5);
}

void DrawStereo(QPainter& p)
{
    p.setPen(QPen(kOutline, 2));
    // Antenna and handle first, so that the case stands in front of them.
    p.drawLine(QPointF(150, 108), QPointF(174, 58));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(60, 60, 66), 6));
    p.drawArc(QRectF(48, 88, 85, 40), 0, 180 * 16);

    QLinearGradient metal(0, 104, 0, 168);
    metal.setColorAt(0.0, QColor(215, 215, 222));
    metal.setColorAt(1.0, QColor(130, 130, 140));
    p.setPen(QPen(kOutline, 2));
    p.setBrush(metal);
    p.drawRoundedRect(QRectF(12, 106, 157, 60), 7, 7);

    DrawSpeaker(p, { 42, 138 });
    DrawSpeaker(p, { 139, 138 });

    // The cassette deck with its two reels.
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(QColor(40, 40, 46));
    p.drawRect(QRectF(70, 124, 41, 28));
    p.setBrush(QColor(230, 220, 180));
    p.drawRect(QRectF(74, 130, 33, 16));
    p.setBrush(QColor(40, 40, 46));
    p.drawEllipse(QPointF(82, 138), 4, 4);
    p.drawEllipse(QPointF(99, 138), 4, 4);
    // Buttons along the top and a tuning dial.
    const QColor buttons[] = { QColor(220, 40, 40), QColor(240, 200, 40), QColor(60, 160, 220),
        QColor(240, 240, 240) };
    for (int i = 0; i < 4; ++i) {
        p.setBrush(buttons[i]);
        p.drawRect(QRectF(72 + 10 * i, 111, 7, 6));
    }
    p.setBrush(QColor(250, 150, 40));
    p.drawRect(QRectF(70, 155, 41, 5));

    // Hands gripping the ends.
    p.setBrush(kSkin);
    p.drawEllipse(QPointF(16, 130), 9, 11);
    p.drawEllipse(QPointF(165, 130), 9, 11);
}

// The drawn cartoon face that covers the real one.
void DrawCartoonFace(QPainter& p)
{
    // Hair peeking out around the mask.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 35, 20));
    p.drawEllipse(QPointF(90, 36), 34, 30);

    p.setPen(QPen(kOutline, 3));
    p.setBrush(QColor(255, 222, 40));
    p.drawEllipse(QPointF(90, 42), 31, 31);

    // Eyes: big whites, pupils looking to the side.
    p.setPen(QPen(kOutline, 2));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(78, 34), 8, 10);
    p.drawEllipse(QPointF(102, 34), 8, 10);
    p.setBrush(kOutline);
    p.drawEllipse(QPointF(81, 36), 3.5, 4.5);
    p.drawEllipse(QPointF(105, 36), 3.5, 4.5);
    // Raised eyebrows.
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(69, 18, 18, 8), 20 * 16, 140 * 16);
    p.drawArc(QRectF(93, 18, 18, 8), 20 * 16, 140 * 16);
    // A wide grin with teeth and a tongue.
    QPainterPath mouth;
    mouth.moveTo(70, 52);
    mouth.quadTo(90, 56, 110, 52);
    mouth.quadTo(108, 70, 90, 70);
    mouth.quadTo(72, 70, 70, 52);
    p.setBrush(QColor(120, 20, 30));
    p.drawPath(mouth);
    p.setBrush(QColor(240, 110, 120));
    p.drawEllipse(QPointF(90, 65), 8, 4);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(78, 53, 24, 4));
    // Blushing cheeks.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 140, 90, 160));
    p.drawEllipse(QPointF(68, 48), 5, 3);
    p.drawEllipse(QPointF(112, 48), 5, 3);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_about_picture out.jpg\n");
        return 2;
    }
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    DrawWall(p);
    DrawBody(p);
    DrawStereo(p);
    DrawCartoonFace(p);
    p.end();
    if (!image.save(QString::fromLocal8Bit(argv[1]), "JPG", 90)) {
        std::fprintf(stderr, "make_about_picture: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
