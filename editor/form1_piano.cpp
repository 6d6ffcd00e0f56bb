// Note entry from the piano keyboard picture.
#include "form1.h"

#include <QLabel>
#include <QScrollBar>

void Form1::Piano_MouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y)
{
    Piano_MouseMove(Button, Shift, X, Y);
}

void Form1::Piano_MouseMove(std::int16_t, std::int16_t, float, float) { }

void Form1::Piano_MouseUp(std::int16_t Button, std::int16_t, float, float)
{
    if (Button == 2)
        Tracker_KeyDown(39, 2);
}

void Form1::OctaveSel_Change() { }

void Form1::Label4_Click() { Tracker->setFocus(Qt::MouseFocusReason); }
