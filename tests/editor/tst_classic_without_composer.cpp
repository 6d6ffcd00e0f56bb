// The classic start knows nothing of composer mode: its menus keep their hidden items hidden
// and take no shortcut, its captions open no instrument editor, it has no "Build ROM..." and
// the note keys of composer mode do nothing on its grid.
#include "../noteentry/key_events.h"
#include "../notes/piano_fixture.h"

#include "song/cell_codes.h"
#include "windows/instrument.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

namespace {

// Builds a new Form1 in each test and checks what a user could see or reach in it. Looking an
// action up by its object name gives null when there is none, which lets the tests tell an item
// that exists but is hidden from one that was never created. The key test works by comparison: it
// copies the state of the window and the song, sends the keys, copies the state again and needs
// both copies to be equal.
QAction* Item(Form1& form, const char* name) { return form.findChild<QAction*>(name); }

QStringList BarEntries(Form1& form)
{
    QStringList entries;
    for (QAction* a : form.menuBar()->actions())
        if (a->isVisible())
            entries << a->text();
    return entries;
}

// What the user sees of the window and what the song holds.
struct Seen {
    std::vector<std::int32_t> cells;
    std::int32_t length = 0;
    std::int32_t col = 0;
    std::int32_t row = 0;
    std::int32_t first = 0;
    std::int32_t octave = 0;
    QString label4;
    QString octaveCaption;
    QImage grid;
    // Comparing this count catches a redraw that paints the same picture again, which comparing
    // the images alone would miss.
    std::int64_t fullRedraws = 0;

    explicit Seen(const Form1& f)
        : cells(f.m.Song)
        , length(f.m.SongLength)
        , col(f.m.CursorCol)
        , row(f.m.CursorRow)
        , first(f.firstVisibleStep())
        , octave(f.OctaveSel->value())
        , label4(f.Label4->text())
        , octaveCaption(f.Label3[1]->text())
        , grid(f.Tracker->image)
        , fullRedraws(f.drawGridCount())
    {
    }
    // The defaulted comparison takes in every member, so a member added here is compared too once
    // the constructor fills it.
    bool operator==(const Seen&) const = default;
};

} // namespace

class TestClassicWithoutComposer : public QObject {
    Q_OBJECT

private slots:
    void menusStayAsTheyAre()
    {
        Form1 form;
        form.show();
        QCOMPARE(BarEntries(form), QStringList({ "File", "Build", "About" }));
        // Each of these has to exist, as the pointer is used at once; what is tested is that it
        // stays invisible.
        for (const char* hidden : { "mnuOpen", "mnuSave", "mnuSaveAs", "mnuStructure", "mnuEditFX",
                 "mnuChangeBuildFile" })
            QVERIFY2(!Item(form, hidden)->isVisible(), hidden);
        QVERIFY(!Item(form, "mnuUndo"));
        QVERIFY(!Item(form, "mnuBuildRom"));
        QCOMPARE(form.windowTitle(), QString("Tarnvel Ombrix Tracker v1.87"));
        for (QAction* a : form.findChildren<QAction*>())
            QVERIFY2(a->shortcuts().isEmpty(), qPrintable(a->text()));
    }

    void opensNoInstrumentEditor()
    {
        Form1 form;
        ShowActive(form);
        QVERIFY(!form.mnuAction->menuAction()->isVisible());
        for (int track = 0; track < 6; ++track)
            QTest::mouseClick(form.Label2[track], Qt::LeftButton);
        form.mnuEditInstrument->trigger(); // even were it reached, it has no action
        QCoreApplication::processEvents();
        for (QWidget* top : QApplication::topLevelWidgets())
            QVERIFY(!dynamic_cast<Instrument*>(top) || !top->isVisible());
        // The loop above lets a hidden editor pass; this one searches the window's own children
        // and allows none, shown or not.
        for (QDialog* dialog : form.findChildren<QDialog*>())
            QVERIFY(!dynamic_cast<Instrument*>(dialog));
    }

    void keepsEveryNoteKeyDoingNothing()
    {
        Form1 f;
        QVERIFY(ShowActive(f));
        GrowSongTo(f.m, 12);
        f.m.cell(0, 0) = EncodeNote(2, 1, 0);
        f.m.cell(1, 9) = kCellKeyOff;
        f.OctaveSel->setValue(2);
        PlaceCursor(f, 1, 4, 2);
        f.Tracker->setFocus();
        // Copied after the song, octave, cursor and focus are set, so that a difference can come
        // just from the keys below.
        const Seen before(f);
        for (const Key& key : EveryNoteKey()) {
            Press(key);
            Repeat(key);
            Release(key);
            Tap(key, Qt::ShiftModifier);
        }
        QVERIFY(Seen(f) == before);
        QVERIFY(f.Tracker->hasFocus());
    }
};

QTEST_MAIN(TestClassicWithoutComposer)
#include "tst_classic_without_composer.moc"
