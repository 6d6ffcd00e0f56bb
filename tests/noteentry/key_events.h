#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <vector>

// Key events as the X11 window system delivers them (Qt's key, the X11 key code of the key's
// place, the text), sent to the widget with the keyboard focus.

// A key of a US keyboard: Qt's key, the X11 key code of its place and its text.
struct Key {
    int qt = 0;
    quint32 place = 0;
    const char* text = "";
};

constexpr Key kZ { Qt::Key_Z, 52, "z" };
constexpr Key kS { Qt::Key_S, 39, "s" };
constexpr Key kX { Qt::Key_X, 53, "x" };
constexpr Key kM { Qt::Key_M, 58, "m" };
constexpr Key kQ { Qt::Key_Q, 24, "q" };
constexpr Key k2 { Qt::Key_2, 11, "2" };
constexpr Key kP { Qt::Key_P, 33, "p" };
constexpr Key k1 { Qt::Key_1, 10, "1" };
constexpr Key kGrave { Qt::Key_QuoteLeft, 49, "`" };
constexpr Key kA { Qt::Key_A, 38, "a" };
constexpr Key kPageUp { Qt::Key_PageUp, 112, "" };
constexpr Key kPageDown { Qt::Key_PageDown, 117, "" };
constexpr Key kLeft { Qt::Key_Left, 113, "" };
constexpr Key kRight { Qt::Key_Right, 114, "" };
constexpr Key kUp { Qt::Key_Up, 111, "" };
constexpr Key kDown { Qt::Key_Down, 116, "" };
constexpr Key kDelete { Qt::Key_Delete, 119, "" };

// Every place that enters something, and the keys beside them that do not.
inline const std::vector<Key>& EveryNoteKey()
{
    static const std::vector<Key> keys = [] {
        std::vector<Key> all;
        const char* lower = "zsxdcvgbhnjm";
        const quint32 lowerPlaces[] = { 52, 39, 53, 40, 54, 55, 42, 56, 43, 57, 44, 58 };
        const char* upper = "q2w3e5r6t7yu9i0op"; // not in keyboard order; any order will do
        const quint32 upperPlaces[]
            = { 24, 11, 25, 12, 26, 14, 27, 15, 28, 16, 29, 30, 18, 31, 19, 32, 33 };
        for (int i = 0; i < 12; ++i)
            all.push_back({ Qt::Key_A + (lower[i] - 'a'), lowerPlaces[i], "" });
        for (int i = 0; i < 17; ++i)
            all.push_back(
                { upper[i] >= 'a' ? Qt::Key_A + (upper[i] - 'a') : Qt::Key_0 + (upper[i] - '0'),
                    upperPlaces[i], "" });
        all.push_back(k1);
        all.push_back(kGrave);
        all.push_back(kPageUp);
        all.push_back(kPageDown);
        return all;
    }();
    return keys;
}

// The window system's time of the next key event, in milliseconds; every event is later than
// the one before, but for the release and press of an auto-repeat, which share their time.
inline quint64 g_keyTime = 1000;

inline void SendKey(QEvent::Type type, const Key& key, Qt::KeyboardModifiers modifiers = {},
    bool autoRepeat = false, quint64 time = 0)
{
    QWidget* target = QApplication::focusWidget();
    QVERIFY(target);
    QKeyEvent event(
        type, key.qt, modifiers, key.place, 0, 0, QString::fromLatin1(key.text), autoRepeat);
    event.setTimestamp(time != 0 ? time : (g_keyTime += 7));
    QApplication::sendEvent(target, &event);
}

inline void Press(const Key& key, Qt::KeyboardModifiers modifiers = {})
{
    SendKey(QEvent::KeyPress, key, modifiers);
}
inline void Release(const Key& key, Qt::KeyboardModifiers modifiers = {})
{
    SendKey(QEvent::KeyRelease, key, modifiers);
}
inline void Tap(const Key& key, Qt::KeyboardModifiers modifiers = {})
{
    Press(key, modifiers);
    Release(key, modifiers);
}
// A held key's auto-repeat as X11 delivers it: a release and a press at one time, which the
// window system marks as a repeat when it sees the press in time (`marked`).
inline void Repeat(const Key& key, bool marked = true)
{
    const quint64 time = g_keyTime += 40;
    SendKey(QEvent::KeyRelease, key, {}, marked, time);
    SendKey(QEvent::KeyPress, key, {}, marked, time);
}
