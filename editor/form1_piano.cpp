// Note entry from the piano keyboard picture.
#include "form1.h"

#include "editor/piano_hit_test.h"

#include <QLabel>
#include <QPainter>
#include <QScrollBar>

namespace {

// The colour value (0x00BBGGRR) of a pixel of the keyboard picture in memory, -1 outside it.
std::int32_t keyboardPixel(const QImage& picture, std::int32_t x, std::int32_t y)
{
    if (!picture.valid(x, y))
        return -1;
    const QRgb c = picture.pixel(x, y);
    return qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16);
}

} // namespace

void Form1::Piano_MouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y)
{
    Piano_MouseMove(Button, Shift, X, Y);
}

void Form1::Piano_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y)
{
    (void)Shift;
    // Moving the focus runs the Tempo field's rule when that field had it.
    focusReturn();
    const QImage& picture = Piano->image;
    const PianoHit hit = PianoHitTest(X, Y, OctaveSel->value(),
        [&picture](std::int32_t x, std::int32_t y) { return keyboardPixel(picture, x, y); });
    if (!hit.hit)
        return;
    Label4->setText(QString::fromStdString(hit.text));

    if (Button == 0 || m.CursorRow > Module1::kTracks - 1)
        return;
    const int cellX = m.CursorCol * 28;
    const int cellY = m.CursorRow * 24;
    {
        QPainter painter(&Tracker->image);
        painter.fillRect(QRect(cellX, cellY, 26, 22), QColor(0, 255, 0));
    }
    if (m.SongLength <= cursorStep()) {
        ExtendSongToCursor();
        FullRedraw();
    }
    m.cell(m.CursorRow, cursorStep()) = hit.code;
    {
        // The note display shows this same code's text.
        QPainter painter(&Tracker->image);
        m_cellTexts->draw(painter, cellX + 2, cellY, hit.code);
    }
    Tracker->update(QRect(Tracker->contentsRect().topLeft() + QPoint(cellX, cellY), QSize(26, 22)));
}

void Form1::Piano_MouseUp(std::int16_t Button, std::int16_t Shift, float X, float Y)
{
    (void)Shift;
    (void)X;
    (void)Y;
    if (Button == 2)
        Tracker_KeyDown(39, 2); // advance as Right with a modifier held
}

void Form1::OctaveSel_Change()
{
    Label3[1]->setText(QString::fromStdString(OctaveRangeCaption(OctaveSel->value())));
}

void Form1::Label4_Click() { focusReturn(); }
