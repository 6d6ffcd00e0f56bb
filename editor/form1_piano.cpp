// Note entry from the piano keyboard picture.
#include "form1.h"

#include "editor/grid_commands.h"
#include "editor/grid_geometry.h"
#include "editor/image_fill.h"
#include "editor/piano_hit_test.h"
#include "editor/piano_note_entry.h"

#include <QLabel>
#include <QScrollBar>

namespace {

// The colour value (0x00BBGGRR) of a pixel of the keyboard picture in memory, -1 outside it.
std::int32_t KeyboardPixel(const QImage& picture, std::int32_t x, std::int32_t y)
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
        [&picture](std::int32_t x, std::int32_t y) { return KeyboardPixel(picture, x, y); });
    if (!hit.hit)
        return;
    Label4->setText(QString::fromStdString(hit.text));

    if (Button == 0)
        return;
    EnterCodeAtCursor(hit.code);
}

bool Form1::EnterCodeAtCursor(std::int32_t code)
{
    const GridChange change = PianoNoteEntry(m, firstVisibleStep(), code);
    if (change.writes().empty())
        return false; // the effects row takes no notes
    const GridRect cell = GridCellRect(m.CursorCol, m.CursorRow);
    const QRect cellRect(cell.x, cell.y, cell.width, cell.height);
    FillOpaque(Tracker->image, cellRect, qRgb(0, 255, 0));
    ApplyGridChange(change); // with the full redraw when the song grew
    // The note display shows this same code's text.
    const GridPoint text = GridCellTextOrigin(m.CursorCol, m.CursorRow);
    m_cellTexts->draw(Tracker->image, text.x, text.y, code);
    Tracker->update(cellRect.translated(Tracker->contentsRect().topLeft()));
    return true;
}

void Form1::Piano_MouseUp(std::int16_t Button, std::int16_t Shift, float X, float Y)
{
    (void)Shift;
    (void)X;
    (void)Y;
    if (Button == kButtonRight)
        Tracker_KeyDown(kKeyRight, kModifierHeld); // advance as Right with a modifier held
}

void Form1::OctaveSel_Change()
{
    Label3[1]->setText(QString::fromStdString(OctaveRangeCaption(OctaveSel->value())));
}

void Form1::Label4_Click() { focusReturn(); }
