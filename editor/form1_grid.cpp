// Grid editing: the arrow keys and Delete, the mouse buttons and drags on the grid,
// and the scroll bar under it.
#include "form1.h"

#include "editor/ruler_text.h"
#include "song/cell_codes.h"

#include <QLabel>
#include <QScrollBar>

#include <cmath>

namespace {

constexpr std::int16_t kKeyLeft = 37;
constexpr std::int16_t kKeyUp = 38;
constexpr std::int16_t kKeyRight = 39;
constexpr std::int16_t kKeyDown = 40;
constexpr std::int16_t kKeyDelete = 46;
constexpr std::int16_t kModifierHeld = 2;
// Keyboard scrolling stops when the view stands exactly here.
constexpr std::int32_t kKeyboardScrollStop = 985;

// The grid cell index under a pixel coordinate, clamped far outside the 32-bit range.
std::int32_t cellIndex(float coordinate, float pitch)
{
    const double index = std::floor(static_cast<double>(coordinate) / pitch);
    if (!(index > -1e6))
        return -1000000;
    if (index > 1e6)
        return 1000000;
    return static_cast<std::int32_t>(index);
}

} // namespace

void Form1::ExtendSongToCursor() { m.ExtendSongToCursor(firstVisibleStep()); }

void Form1::scrollLeft()
{
    if (TrackPos->value() != 0)
        TrackPos->setValue(TrackPos->value() - 1); // raises the Change event at once
}

void Form1::scrollRight()
{
    const int first = TrackPos->value();
    if (first == kKeyboardScrollStop || first == TrackPos->maximum())
        return;
    TrackPos->setValue(first + 1);
}

void Form1::Tracker_KeyDown(std::int16_t KeyCode, std::int16_t Shift)
{
    switch (KeyCode) {
    case kKeyLeft:
        if (Shift != 0 && m.CursorCol != 0) {
            --m.CursorCol;
            FullRedraw();
        } else {
            scrollLeft();
        }
        break;
    case kKeyRight:
        if (Shift != 0 && m.CursorCol != Module1::kColumns - 1) {
            ++m.CursorCol;
            FullRedraw();
        } else {
            scrollRight();
        }
        break;
    case kKeyUp:
        if (m.CursorRow != 0) {
            // From the effects row this lands on track 6.
            m.CursorRow = std::min(m.CursorRow - 1, Module1::kTracks - 1);
            FullRedraw();
        }
        break;
    case kKeyDown:
        if (m.CursorRow >= 0 && m.CursorRow <= Module1::kTracks - 2) {
            ++m.CursorRow;
            FullRedraw();
        }
        break;
    case kKeyDelete:
        deleteCommand();
        break;
    default:
        break;
    }
}

void Form1::deleteCommand()
{
    const std::int32_t step = cursorStep();
    // The effects row has no cells: Delete has nothing to clear there.
    if (step >= m.SongLength || m.CursorRow >= Module1::kTracks)
        return;
    if (m.cell(m.CursorRow, step) == kCellEmpty) {
        if (step == 0)
            return;
        if (step + 1 == m.SongLength) {
            m.DropLastStep();
            if (m.CursorCol != 0)
                --m.CursorCol;
            else
                scrollLeft(); // the first visible step is at least 1 here
        }
    }
    m.cell(m.CursorRow, cursorStep()) = kCellEmpty;
    FullRedraw();
}

void Form1::Tracker_MouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y)
{
    (void)Shift;
    const std::int32_t column = cellIndex(X, 28.0f);
    const std::int32_t row = cellIndex(Y, 24.0f);
    if (column == m.CursorCol && row == m.CursorRow && Button != 2 && Button != 4)
        return;
    if (row < 0 || row >= Module1::kRows)
        return;
    m.CursorRow = row;
    m.CursorCol = column;
    if (m.CursorCol < 0) {
        m.CursorCol = 0;
        Tracker_KeyDown(kKeyLeft, kModifierHeld);
    } else if (m.CursorCol > Module1::kColumns - 1) {
        m.CursorCol = Module1::kColumns - 1;
        Tracker_KeyDown(kKeyRight, kModifierHeld);
    }
    // On the effects row the buttons only select: it has no cells to mark or clear,
    // and the song is not lengthened for it.
    if (m.CursorRow < Module1::kTracks && (Button == 2 || Button == 4)) {
        ExtendSongToCursor();
        m.cell(m.CursorRow, cursorStep()) = Button == 2 ? kCellKeyOff : kCellEmpty;
    }
    FullRedraw();
}

void Form1::Tracker_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y)
{
    if (Button != 0)
        Tracker_MouseDown(Button, Shift, X, Y);
}

void Form1::TrackPos_Change() { TrackPos_Scroll(); }

void Form1::TrackPos_Scroll()
{
    Label3[0]->setText(QString::fromStdString(RulerText(firstVisibleStep())));
    FullRedraw();
}
