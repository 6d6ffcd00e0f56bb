// What the screen shows after keys, scroll bar moves and piano entries equals what a fresh
// painting of the whole window shows: parts repainted only when they change (the grid's
// drawing area, the scroll bar, the ruler) never keep stale pixels. The ruler, put together
// from its characters' images, shows exactly what a plain label with its text shows.
#include "form1_fixture.h"

#include "editor/ruler_label.h"
#include "song/cell_codes.h"

#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>

#include <functional>

namespace {

QImage OnScreen(Form1& form, const QRect& rect)
{
    return form.screen()
        ->grabWindow(form.winId(), rect.x(), rect.y(), rect.width(), rect.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage WholeWindow(Form1& form) { return OnScreen(form, QRect(QPoint(0, 0), form.size())); }

QRect InWindow(const Form1& form, const QWidget* widget)
{
    return QRect(widget->mapTo(&form, QPoint(0, 0)), widget->size());
}

// A long song, every cell filled, so every scroll changes every column.
void FillLongSong(Module1& m)
{
    GrowSongTo(m, 1200);
    for (std::int32_t s = 0; s < m.SongLength; ++s)
        for (std::int32_t t = 0; t < Module1::kTracks; ++t)
            m.cell(t, s) = (s + t) % 5 == 0 ? kCellKeyOff : EncodeNote(t, s % 7, s % 2);
}

// Shown, focused and placed: the window moves to the screen's corner once it is framed, and
// the screen's pixels are read at its place.
void ShowPlaced(Form1& form)
{
    ShowAndFocus(form);
    QTRY_COMPARE(form.frameGeometry().topLeft(), QPoint(0, 0));
    QApplication::processEvents();
}

using Edit = std::function<void(Form1&)>;

void Keys(Form1& form, Qt::Key key, int times, Qt::KeyboardModifiers modifiers = {})
{
    for (int i = 0; i < times; ++i)
        QTest::keyClick(form.windowHandle(), key, modifiers);
}

void HeldPianoMove(Form1& form, QPointF at)
{
    QMouseEvent move(QEvent::MouseMove, at, form.Piano->mapToGlobal(at), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.Piano, &move);
}

} // namespace

Q_DECLARE_METATYPE(Edit)

class ScreenAfterEditsTest : public QObject {
    Q_OBJECT

private slots:
    void screenEqualsFreshPainting_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<int>("steps");

        // Each edit is repeated `steps` times, the screen compared after every one.
        QTest::newRow("Right from step 0")
            << 0 << Edit([](Form1& f) { Keys(f, Qt::Key_Right, 1); }) << 40;
        QTest::newRow("Right into the stop at 985")
            << 960 << Edit([](Form1& f) { Keys(f, Qt::Key_Right, 1); }) << 30;
        QTest::newRow("Right up to 9999")
            << 9970 << Edit([](Form1& f) { Keys(f, Qt::Key_Right, 1); }) << 32;
        QTest::newRow("Left down to 0")
            << 30 << Edit([](Form1& f) { Keys(f, Qt::Key_Left, 1); }) << 32;
        QTest::newRow("Left from 9999")
            << 9999 << Edit([](Form1& f) { Keys(f, Qt::Key_Left, 1); }) << 20;
        QTest::newRow("Up and Down") << 500 << Edit([](Form1& f) {
            Keys(f, Qt::Key_Down, 1);
            Keys(f, Qt::Key_Down, 1);
            Keys(f, Qt::Key_Up, 1);
        }) << 8;
        QTest::newRow("Ctrl+Right across column 15")
            << 100 << Edit([](Form1& f) { Keys(f, Qt::Key_Right, 1, Qt::ControlModifier); }) << 24;
        QTest::newRow("Delete at the song's end") << 1190 << Edit([](Form1& f) {
            f.m.CursorCol = 9;
            f.m.cell(f.m.CursorRow, f.m.SongLength - 1) = kCellEmpty;
            Keys(f, Qt::Key_Delete, 1);
        }) << 3;
        QTest::newRow("scroll bar set by 1")
            << 4000 << Edit([](Form1& f) { f.TrackPos->setValue(f.TrackPos->value() + 1); }) << 40;
        QTest::newRow("scroll bar page steps") << 0 << Edit([](Form1& f) {
            f.TrackPos->triggerAction(QAbstractSlider::SliderPageStepAdd);
        }) << 12;
        QTest::newRow("piano moves growing the song") << 1195 << Edit([](Form1& f) {
            f.m.CursorCol = 15;
            HeldPianoMove(f, QPointF(180.0, 60.0));
            HeldPianoMove(f, QPointF(264.0, 20.0));
            f.m.DropLastStep();
            Keys(f, Qt::Key_Right, 1);
        }) << 6;
    }

    void screenEqualsFreshPainting()
    {
        QFETCH(int, first);
        QFETCH(Edit, edit);
        QFETCH(int, steps);
        Form1 form;
        FillLongSong(form.m);
        ShowPlaced(form);
        ScrollTo(form, first);
        form.m.CursorRow = 2;
        form.FullRedraw();
        QApplication::processEvents();
        for (int i = 0; i < steps; ++i) {
            edit(form);
            QApplication::processEvents();
            const QImage shown = WholeWindow(form);
            form.repaint(); // everything painted afresh
            const QImage fresh = WholeWindow(form);
            if (shown != fresh) {
                for (QWidget* part : std::initializer_list<QWidget*> {
                         form.TrackPos, form.Label3[0], form.Tracker, form.Label4 }) {
                    const QRect r = InWindow(form, part);
                    if (shown.copy(r) != fresh.copy(r))
                        qWarning("stale pixels in %s", qPrintable(part->objectName()));
                }
                QFAIL(qPrintable(QString("after edit %1 of %2, first step %3")
                                     .arg(i + 1)
                                     .arg(steps)
                                     .arg(form.firstVisibleStep())));
            }
        }
    }

    void rulerAsAPlainLabel_data()
    {
        QTest::addColumn<int>("first");
        for (int first : { 0, 7, 95, 985, 990, 996, 999, 1000, 5555, 9984, 9999 })
            QTest::addRow("first step %d", first) << first;
    }

    // A plain label with the ruler's text in the ruler's place shows the same pixels.
    void rulerAsAPlainLabel()
    {
        QFETCH(int, first);
        Form1 form;
        ShowPlaced(form);
        auto* ruler = static_cast<RulerLabel*>(form.Label3[0]);
        auto* plain = new QLabel(ruler->parentWidget());
        plain->setGeometry(ruler->geometry());
        plain->setFont(ruler->font());
        plain->setAlignment(ruler->alignment());
        plain->stackUnder(ruler);
        plain->hide();
        ScrollTo(form, first);
        plain->setText(ruler->text());
        const QRect place = InWindow(form, ruler);

        for (bool enabled : { true, false }) {
            // Disabled too, as during a build.
            form.setEnabled(enabled);
            QApplication::processEvents();
            ruler->repaint();
            QVERIFY(ruler->paintedFromGlyphs());
            const QImage shown = OnScreen(form, place);
            ruler->hide();
            plain->show();
            plain->repaint();
            QCOMPARE(shown, OnScreen(form, place));
            plain->hide();
            ruler->show();
        }
    }

    void scrollBarAsAPlainScrollBar_data()
    {
        QTest::addColumn<int>("first");
        for (int first : { 0, 1, 24, 25, 985, 5000, 9998, 9999 })
            QTest::addRow("first step %d", first) << first;
    }

    // A plain scroll bar with the grid's settings in its place shows the same pixels, though
    // the grid's bar shows what it drew before whenever it looks as it did then.
    void scrollBarAsAPlainScrollBar()
    {
        QFETCH(int, first);
        Form1 form;
        ShowPlaced(form);
        QScrollBar* bar = form.TrackPos;
        auto* plain = new QScrollBar(Qt::Horizontal, bar->parentWidget());
        plain->setGeometry(bar->geometry());
        plain->setRange(bar->minimum(), bar->maximum());
        plain->setSingleStep(bar->singleStep());
        plain->setPageStep(bar->pageStep());
        plain->stackUnder(bar);
        plain->hide();
        const QRect place = InWindow(form, bar);

        for (int round = 0; round < 2; ++round) { // the second time from what the bar kept
            for (bool enabled : { true, false }) {
                form.setEnabled(enabled);
                ScrollTo(form, first);
                plain->setValue(first);
                QApplication::processEvents();
                bar->repaint();
                const QImage shown = OnScreen(form, place);
                bar->hide();
                plain->show();
                plain->repaint();
                QCOMPARE(shown, OnScreen(form, place));
                plain->hide();
                bar->show();
                ScrollTo(form, first == 0 ? 1 : 0);
            }
        }
    }
};

QTEST_MAIN(ScreenAfterEditsTest)
#include "tst_screen_after_edits.moc"
