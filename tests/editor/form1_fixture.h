#pragma once

#include "editor/form1.h"
#include "editor/grid_geometry.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <cstdint>

// A shown main window with its grid focused, ready for real key and mouse events.
inline void ShowAndFocus(Form1& form)
{
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.Tracker->setFocus();
}

inline QRgb GridPixel(const Form1& form, int x, int y)
{
    return form.Tracker->image.pixel(x, y) & 0xFFFFFF;
}

inline QRgb Rgb(int r, int g, int b) { return qRgb(r, g, b) & 0xFFFFFF; }

// Puts the view at a first visible step with the scroll bar, as the user would.
inline void ScrollTo(Form1& form, int first) { form.TrackPos->setValue(first); }

// Makes the song exactly `length` steps long (it starts with one step), cursor unmoved.
inline void GrowSongTo(Module1& m, std::int32_t length)
{
    const std::int32_t col = m.CursorCol;
    m.CursorCol = 0;
    m.ExtendSongToCursor(length - 1);
    m.CursorCol = col;
}

// A cell's 26 x 22 interior in drawing-area pixels.
inline QRect CellRect(int column, int row)
{
    const GridRect r = GridCellRect(column, row);
    return { r.x, r.y, r.width, r.height };
}

// Pixels of one colour inside a cell's interior (clipped to the drawing area).
inline int CountInCell(const Form1& form, int column, int row, QRgb colour)
{
    const QRect cell = CellRect(column, row) & QRect(0, 0, kGridAreaWidth, kGridAreaHeight);
    int n = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            n += GridPixel(form, x, y) == colour;
    return n;
}

// Where a part of a horizontal scroll bar (arrow, page area, thumb) stands, in its coordinates.
inline QRect ScrollBarPart(const QScrollBar* bar, QStyle::SubControl part)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.state |= QStyle::State_Horizontal;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.subControls = QStyle::SC_All;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}
