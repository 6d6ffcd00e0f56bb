// Note entry from the piano keyboard picture.
#include "form1.h"

#include "editor/grid_commands.h"
#include "editor/grid_geometry.h"
#include "editor/image_fill.h"
#include "editor/main_window_look.h"
#include "editor/piano_hit_test.h"
#include "editor/piano_note_entry.h"

#include <QLabel>
#include <QScrollBar>

void Form1::Piano_MouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y)
{
    Piano_MouseMove(Button, Shift, X, Y);
}

void Form1::Piano_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y)
{
    (void)Shift;
    // Moving the focus runs the Tempo field's rule when that field had it.
    focusReturn();
    const PianoHit hit = PianoHitOnPicture(Piano->image, X, Y, OctaveSel->value());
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
