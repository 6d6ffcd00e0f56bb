// Grid editing: the arrow keys and Delete, the mouse buttons and drags on the grid, and the
// scroll bar under it. The commands themselves are computed in grid_commands; here their
// changes are applied to the song, the scroll bar and the view.
#include "form1.h"

#include "editor/grid_commands.h"
#include "editor/ruler_text.h"

#include <QLabel>
#include <QScrollBar>

void Form1::ApplyGridChange(const GridChange& change)
{
    ::ApplyGridChange(m, change);
    if (change.scrolls())
        TrackPos->setValue(change.firstAfter); // raises the Change event at once
    if (change.fullRedraw)
        FullRedraw();
}

void Form1::Tracker_KeyDown(std::int16_t KeyCode, std::int16_t Shift)
{
    ApplyGridChange(GridKeyCommand(m, firstVisibleStep(), KeyCode, Shift));
}

void Form1::Tracker_MouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y)
{
    (void)Shift;
    ApplyGridChange(GridMouseCommand(m, firstVisibleStep(), Button, X, Y));
}

void Form1::Tracker_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y)
{
    (void)Shift;
    ApplyGridChange(GridDragCommand(m, firstVisibleStep(), Button, X, Y));
}

void Form1::TrackPos_Change() { TrackPos_Scroll(); }

void Form1::TrackPos_Scroll()
{
    Label3[0]->setText(QString::fromStdString(RulerText(firstVisibleStep())));
    FullRedraw();
}
