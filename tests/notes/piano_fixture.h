#pragma once

#include "../editor/form1_fixture.h"
#include "song/cell_codes.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

// Key centres of the keyboard picture, in picture pixels: a white key's letter below the
// black keys, a black key on its grey part.
inline QPoint WhiteKey(int pictureOctave, int letter)
{
    return QPoint(168 * pictureOctave + 12 + 24 * letter, 60);
}
inline QPoint BlackKey(int pictureOctave, int letter)
{
    return QPoint(168 * pictureOctave + 24 * (letter + 1), 20);
}

// A shown main window that is active, so focus changes and real input reach it.
inline bool ShowActive(Form1& form)
{
    form.show();
    form.activateWindow();
    return QTest::qWaitForWindowActive(&form);
}

// Real pointer input through the main window's native window, so Qt's routing and the
// pointer capture of a press apply. Positions are in keyboard picture pixels.
class PianoPointer {
public:
    explicit PianoPointer(Form1& form)
        : m_form(form)
    {
    }
    ~PianoPointer()
    {
        // A test that stops half-way must not leave a button held for the next one.
        if (m_held != Qt::NoButton)
            release(m_held, m_last);
    }

    void press(Qt::MouseButton button, QPoint at)
    {
        m_held = button;
        m_last = at;
        QTest::mousePress(m_form.windowHandle(), button, {}, inWindow(at));
    }
    void move(QPoint at)
    {
        m_last = at;
        QTest::mouseMove(m_form.windowHandle(), inWindow(at));
    }
    void release(Qt::MouseButton button, QPoint at)
    {
        m_held = Qt::NoButton;
        m_last = at;
        QTest::mouseRelease(m_form.windowHandle(), button, {}, inWindow(at));
    }
    void click(Qt::MouseButton button, QPoint at)
    {
        press(button, at);
        release(button, at);
    }

    QPoint inWindow(QPoint at) const { return m_form.Piano->mapTo(&m_form, at); }

private:
    Form1& m_form;
    Qt::MouseButton m_held = Qt::NoButton;
    QPoint m_last;
};

// Places the cursor and the view, then draws the grid as every editing command leaves it.
inline void PlaceCursor(Form1& form, std::int32_t row, std::int32_t col, std::int32_t first)
{
    form.m.CursorRow = row;
    form.m.CursorCol = col;
    form.TrackPos->setValue(first);
    form.FullRedraw();
}
