#pragma once

#include "../editor/form1_fixture.h"
#include "pointer_fixture.h"
#include "song/cell_codes.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

// Places the cursor and the view, then draws the grid as every editing command leaves it.
inline void PlaceCursor(Form1& form, std::int32_t row, std::int32_t col, std::int32_t first)
{
    form.m.CursorRow = row;
    form.m.CursorCol = col;
    form.TrackPos->setValue(first);
    form.FullRedraw();
}
