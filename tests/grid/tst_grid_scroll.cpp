// The scroll bar under the grid: every change of its value, by its own controls or by a grid
// command, rebuilds the ruler and redraws the grid at once, inside the change; scrolling
// itself never touches the song or the cursor.
#include "grid_fixture.h"

#include <QStyle>

using namespace grid;

namespace {

// What the grid showed at the moment the scroll bar's value changed.
struct Seen {
    int value;
    QString ruler;
    std::int64_t drawGridCount;
    QImage image;
    Module1 state;
};

// Records every value change, after the window's own handling of it has run.
struct ChangeProbe {
    explicit ChangeProbe(Form1& form)
    {
        QObject::connect(form.TrackPos, &QScrollBar::valueChanged, form.TrackPos, [this, &form] {
            seen.push_back({ form.TrackPos->value(), form.Label3[0]->text(), form.drawGridCount(),
                form.Tracker->image.copy(), form.m });
        });
    }
    std::vector<Seen> seen;
};

// The grid as a full redraw shows that state at that first visible step.
QImage Reference(const Module1& state, int first)
{
    Form1 other;
    other.m = state;
    ScrollTo(other, first);
    other.FullRedraw();
    return other.Tracker->image;
}

void ClickBar(Form1& form, QPoint onBar)
{
    const QPoint at = form.TrackPos->mapTo(&form, onBar);
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, at);
}

enum class Way {
    SetValue,
    RightArrow,
    LeftArrow,
    PageRight,
    PageLeft,
    BarKeyRight,
    BarKeyEnd,
    BarKeyHome,
    ThumbDrag,
};

} // namespace

Q_DECLARE_METATYPE(Way)

class GridScrollTest : public QObject {
    Q_OBJECT

private slots:
    void scrollBarInput_data()
    {
        QTest::addColumn<Way>("way");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("target"); // for SetValue
        QTest::newRow("set by the program") << Way::SetValue << 10 << 11;
        QTest::newRow("set far past the end") << Way::SetValue << 10 << 500;
        QTest::newRow("set to the end of the range") << Way::SetValue << 9000 << 9999;
        QTest::newRow("right arrow") << Way::RightArrow << 10 << 0;
        QTest::newRow("left arrow") << Way::LeftArrow << 10 << 0;
        QTest::newRow("track right of the thumb") << Way::PageRight << 10 << 0;
        QTest::newRow("track left of the thumb") << Way::PageLeft << 5000 << 0;
        QTest::newRow("Right key on the scroll bar") << Way::BarKeyRight << 10 << 0;
        QTest::newRow("End key on the scroll bar") << Way::BarKeyEnd << 10 << 0;
        QTest::newRow("Home key on the scroll bar") << Way::BarKeyHome << 10 << 0;
        QTest::newRow("thumb dragged") << Way::ThumbDrag << 10 << 0;
    }
    void scrollBarInput()
    {
        QFETCH(Way, way);
        QFETCH(int, first);
        QFETCH(int, target);

        Form1 form;
        GrowSongTo(form.m, 20);
        FillSong(form.m);
        form.m.CursorCol = 6;
        form.m.CursorRow = 6;
        ScrollTo(form, first);
        ShowAndFocus(form);
        if (QTest::currentTestFailed())
            return;
        const Module1 before = form.m;
        ChangeProbe probe(form);
        const std::int64_t draws = form.drawGridCount();

        QScrollBar* bar = form.TrackPos;
        switch (way) {
        case Way::SetValue:
            bar->setValue(target);
            break;
        case Way::RightArrow:
            ClickBar(form, ScrollBarPart(bar, QStyle::SC_ScrollBarAddLine).center());
            break;
        case Way::LeftArrow:
            ClickBar(form, ScrollBarPart(bar, QStyle::SC_ScrollBarSubLine).center());
            break;
        case Way::PageRight:
            ClickBar(form, ScrollBarPart(bar, QStyle::SC_ScrollBarAddPage).center());
            break;
        case Way::PageLeft:
            ClickBar(form, ScrollBarPart(bar, QStyle::SC_ScrollBarSubPage).center());
            break;
        case Way::BarKeyRight:
        case Way::BarKeyEnd:
        case Way::BarKeyHome:
            bar->setFocus();
            QTest::keyClick(form.windowHandle(),
                way == Way::BarKeyRight ? Qt::Key_Right
                                        : (way == Way::BarKeyEnd ? Qt::Key_End : Qt::Key_Home));
            break;
        case Way::ThumbDrag: {
            const QPoint start
                = bar->mapTo(&form, ScrollBarPart(bar, QStyle::SC_ScrollBarSlider).center());
            QTest::mousePress(form.windowHandle(), Qt::LeftButton, {}, start);
            for (int dx : { 7, 30, 90, 200 })
                QTest::mouseMove(form.windowHandle(), start + QPoint(dx, 0));
            QTest::mouseRelease(form.windowHandle(), Qt::LeftButton, {}, start + QPoint(200, 0));
            break;
        }
        }

        QVERIFY(!probe.seen.empty());
        QCOMPARE(bar->value(), probe.seen.back().value);
        QVERIFY(bar->value() != first);
        std::int64_t previous = draws;
        for (const Seen& s : probe.seen) {
            // Within the change itself: the ruler is rebuilt and the grid fully redrawn.
            QCOMPARE(s.ruler, QString::fromStdString(RulerText(s.value)));
            QCOMPARE(s.drawGridCount, previous + 1);
            QCOMPARE(s.image, Reference(s.state, s.value));
            previous = s.drawGridCount;
        }
        // The song and the cursor stay as they were, however the view moved.
        QCOMPARE(form.m.Song, before.Song);
        QCOMPARE(form.m.SongLength, before.SongLength);
        QCOMPARE(form.m.CursorCol, before.CursorCol);
        QCOMPARE(form.m.CursorRow, before.CursorRow);
        QCOMPARE(form.drawGridCount(), previous);
    }

    // A command that scrolls gets the ruler and the full redraw at once, from inside the
    // scroll, and then goes on with its own work and its own redraw.
    void commandsScrollAtOnce_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("valueAfter");
        QTest::addColumn<int>("redrawsAfterChange");
        QTest::newRow("plain Right") << "Right" << 11 << 0;
        QTest::newRow("plain Left") << "Left" << 9 << 0;
        QTest::newRow("Ctrl+Left in column 0") << "Ctrl+Left" << 9 << 0;
        QTest::newRow("left drag past the left edge") << "left drag" << 9 << 1;
        QTest::newRow("right drag past the right edge") << "right drag" << 11 << 1;
        QTest::newRow("Delete in column 0 on the last step") << "Delete" << 9 << 1;
    }
    void commandsScrollAtOnce()
    {
        QFETCH(QString, command);
        QFETCH(int, valueAfter);
        QFETCH(int, redrawsAfterChange);

        Form1 form;
        GrowSongTo(form.m, 11);
        FillSong(form.m);
        form.m.CursorCol = 0;
        form.m.CursorRow = 2;
        ScrollTo(form, 10);
        form.m.cell(2, 10) = kCellEmpty; // so that Delete drops the last step
        form.FullRedraw();
        ShowAndFocus(form);
        if (QTest::currentTestFailed())
            return;
        auto release = ReleaseAllLater(form);
        ChangeProbe probe(form);

        if (command == "Right") {
            Key(form, Qt::Key_Right);
        } else if (command == "Left") {
            Key(form, Qt::Key_Left);
        } else if (command == "Ctrl+Left") {
            Key(form, Qt::Key_Left, Qt::ControlModifier);
        } else if (command == "left drag") {
            Press(form, Qt::LeftButton, CellMiddle(1, 2));
            Move(form, QPoint(-3, 60));
        } else if (command == "right drag") {
            Press(form, Qt::RightButton, CellMiddle(14, 2));
            Move(form, QPoint(450, 60));
        } else if (command == "Delete") {
            Key(form, Qt::Key_Delete);
        }

        QCOMPARE(int(probe.seen.size()), 1);
        const Seen& s = probe.seen.front();
        QCOMPARE(s.value, valueAfter);
        QCOMPARE(s.ruler, QString::fromStdString(RulerText(valueAfter)));
        QCOMPARE(s.image, Reference(s.state, s.value));
        QCOMPARE(form.drawGridCount() - s.drawGridCount, redrawsAfterChange);
        QCOMPARE(form.firstVisibleStep(), valueAfter);
        // The grid ends showing the command's final state.
        QCOMPARE(form.Tracker->image, Reference(form.m, valueAfter));
    }
};

QTEST_MAIN(GridScrollTest)
#include "tst_grid_scroll.moc"
