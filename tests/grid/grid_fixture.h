#pragma once

// Shared set-up for the grid command tests: songs of a given shape, real key and mouse
// input on the shown main window at drawing-area coordinates, and snapshots of the state
// the grid commands may change.
#include "../editor/form1_fixture.h"

#include "editor/ruler_text.h"
#include "song/cell_codes.h"

#include <QLabel>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>

#include <cstdint>
#include <vector>

namespace grid {

// A note in every cell, different from its neighbours, so any stray write shows.
inline std::int32_t PatternNote(std::int32_t track, std::int32_t step)
{
    return EncodeNote((step / 7) % 8, (step + track) % 7, (step + 2 * track) % 2);
}

inline void FillSong(Module1& m)
{
    for (std::int32_t s = 0; s < m.SongLength; ++s)
        for (std::int32_t t = 0; t < Module1::kTracks; ++t)
            m.cell(t, s) = PatternNote(t, s);
}

// Everything a grid command may change, with the ruler it shows.
struct GridState {
    std::vector<std::int32_t> song;
    std::int32_t length = 0;
    std::int32_t col = 0;
    std::int32_t row = 0;
    std::int32_t first = 0;
    QString ruler;

    bool operator==(const GridState&) const = default;
};

inline GridState Snapshot(const Form1& form)
{
    return { form.m.Song, form.m.SongLength, form.m.CursorCol, form.m.CursorRow,
        form.firstVisibleStep(), form.Label3[0]->text() };
}

inline char* toString(const GridState& s)
{
    return QTest::toString(QString("length %1 (%2 cells), col %3, row %4, first %5, ruler \"%6\"")
                               .arg(s.length)
                               .arg(s.song.size())
                               .arg(s.col)
                               .arg(s.row)
                               .arg(s.first)
                               .arg(s.ruler));
}

// The window position of a drawing-area pixel: the grid's 2-pixel border comes first.
inline QPoint ToWindow(const Form1& form, int x, int y)
{
    return form.Tracker->mapTo(&form, QPoint(x + 2, y + 2));
}

// The middle of a cell's interior, in drawing-area pixels (also for columns outside 0..15).
inline QPoint CellMiddle(int column, int row)
{
    const QRect cell = CellRect(column, row);
    return cell.topLeft() + QPoint(cell.width() / 2, cell.height() / 2);
}

inline void Key(Form1& form, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(form.windowHandle(), key, modifiers);
}

inline void Press(Form1& form, Qt::MouseButton button, QPoint at)
{
    QTest::mousePress(form.windowHandle(), button, {}, ToWindow(form, at.x(), at.y()));
}

inline void Release(Form1& form, Qt::MouseButton button, QPoint at)
{
    QTest::mouseRelease(form.windowHandle(), button, {}, ToWindow(form, at.x(), at.y()));
}

// Moves the pointer with every button pressed before and not yet released.
inline void Move(Form1& form, QPoint at)
{
    QTest::mouseMove(form.windowHandle(), ToWindow(form, at.x(), at.y()));
}

// Releases every button the test still holds, so the next test starts with none.
inline auto ReleaseAllLater(Form1& form)
{
    return qScopeGuard([&form] {
        for (Qt::MouseButton b : { Qt::LeftButton, Qt::RightButton, Qt::MiddleButton })
            if (QTestPrivate::qtestMouseButtons.testFlag(b))
                QTest::mouseRelease(form.windowHandle(), b, {}, ToWindow(form, 100, 50));
    });
}

} // namespace grid
