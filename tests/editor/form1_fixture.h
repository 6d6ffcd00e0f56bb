#pragma once

#include "editor/form1.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>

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
