#pragma once

#include <QApplication>
#include <QPoint>
#include <QTest>
#include <QWindow>

// The piano keyboard picture and real pointer input, for any window that shows the piano
// as `Piano` (the main window and the composer window).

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
template <class Window> bool ShowActive(Window& form)
{
    form.show();
    form.activateWindow();
    return QTest::qWaitForWindowActive(&form);
}

// Real pointer input through the main window's native window, so Qt's routing and the
// pointer capture of a press apply. Positions are in keyboard picture pixels.
template <class Window> class PianoPointer {
public:
    explicit PianoPointer(Window& form)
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
    Window& m_form;
    Qt::MouseButton m_held = Qt::NoButton;
    QPoint m_last;
};
