// The composer window itself, offscreen: it grows with its size, shows the song's rows and its
// patches' names, its keys beyond the main window's, the settings it keeps between runs, its
// help, and a broken song file at start. (The keyboard after a menu closed with Escape is
// tried on a real X server: tests/e2e/composer_window.sh.)
#include "composer_fixture.h"

#include "composer/help_text.h"
#include "editor/ruler_text.h"
#include "patch/builtin_patches.h"

#include <QDialog>
#include <QMenuBar>
#include <QTextBrowser>

namespace {

// The number of step fields in the ruler's text.
int RulerSteps(const ComposerWindow& w) { return static_cast<int>(w.Ruler->text().size() / 4); }

} // namespace

class TestComposerWindow : public QObject {
    Q_OBJECT

private slots:
    void defaultSizeShowsTheMainWindowsGrid()
    {
        ComposerShown w;
        ComposerWindow& f = *w.form;
        QTRY_COMPARE(f.centralWidget()->size(), QSize(576, 313));
        QCOMPARE(f.columns(), 16);
        QCOMPARE(f.Tracker->geometry(), QRect(116, 16, 449, 169));
        QCOMPARE(f.Tracker->image.size(), QSize(445, 165));
        QCOMPARE(f.Ruler->text(), QString::fromStdString(RulerText(0))); // the main window's
        QCOMPARE(f.Piano->geometry(), QRect(64, 232, 506, 72));
        // A row per track, then the F-X row.
        QCOMPARE(int(f.trackCaptions.size()), f.model().trackCount() + 1);
        QCOMPARE(f.trackCaptions[0]->text(), QString("Track 1"));
        QCOMPARE(f.trackCaptions.back()->text(), QString("Multi-Track"));
        QCOMPARE(f.patchCaptions.back()->text(), QString("F-X"));
    }

    void widerWindowShowsMoreSteps_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("steps");
        QTest::newRow("default") << 576 << 16;
        QTest::newRow("one more step") << 604 << 17;
        QTest::newRow("1920 x 1080") << 1920 << 64;
    }

    void widerWindowShowsMoreSteps()
    {
        QFETCH(int, width);
        QFETCH(int, steps);
        ComposerShown w;
        ComposerWindow& f = *w.form;
        f.resize(width, 1080);
        QTRY_COMPARE(f.columns(), steps);
        QCOMPARE(f.model().visibleSteps(), steps);
        QCOMPARE(RulerSteps(f), steps);
        QCOMPARE(f.Tracker->image.size(), QSize(28 * steps - 3, 165));
        QCOMPARE(f.TrackPos->width(), f.Tracker->width());
        // The last column takes notes as any other.
        RightClickCell(f, steps - 1, 2);
        QCOMPARE(f.model().cell(2, steps - 1), kCellKeyOff);
        QCOMPARE(f.model().length(), steps);
        // What the grid shows is what a full redraw draws: only the changed cells were
        // repainted, and they agree.
        const QImage shown = f.Tracker->image;
        f.FullRedraw();
        QVERIFY(shown == f.Tracker->image);
    }

    void patchCaptionNamesThePatch()
    {
        ComposerShown w;
        ComposerWindow& f = *w.form;
        const FmPatch lead = BuiltInPatches()[6];
        QCOMPARE(f.patchCaptions[2]->text(), QString::fromStdString(kDefaultPatch.name));
        f.run(SongPatchCommand(f.model(), 2, lead));
        QCOMPARE(f.patchCaptions[2]->text(), QString::fromStdString(lead.name));
        f.mnuUndo_Click();
        QCOMPARE(f.patchCaptions[2]->text(), QString::fromStdString(kDefaultPatch.name));
    }

    void homeEndAndTheEffectsRow()
    {
        ComposerShown w;
        ComposerWindow& f = *w.form;
        ChangeSong(w, [](SongDocument& s) { s.resize(200); });
        QTest::keyClick(f.Tracker, Qt::Key_End);
        QCOMPARE(f.cursorStep(), 199);
        QVERIFY(f.firstVisibleStep() <= 199 && 199 < f.firstVisibleStep() + f.columns());
        QVERIFY(f.Ruler->text().contains("199"));
        QTest::keyClick(f.Tracker, Qt::Key_Home);
        QCOMPARE(f.cursorStep(), 0);
        QCOMPARE(f.firstVisibleStep(), 0);
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(f.Tracker, Qt::Key_Down);
        QCOMPARE(f.model().view().cursorRow, f.model().effectsRow());
        QTest::keyClick(f.Tracker, Qt::Key_Down); // no further
        QCOMPARE(f.model().view().cursorRow, f.model().effectsRow());
        QTest::keyClick(f.Tracker, Qt::Key_Up);
        QCOMPARE(f.model().view().cursorRow, f.model().trackCount() - 1);
    }

    void sizePlaceOctaveAndFoldersAreKept()
    {
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        QRect kept;
        {
            ComposerWindow first;
            QVERIFY(ShowActive(first));
            first.resize(900, 400);
            first.OctaveSel->setValue(3);
            QTRY_COMPARE(first.columns(), (900 - 121) / 28);
            kept = first.geometry();
            first.close();
        }
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8()); // the fixture's may have moved it
        ComposerWindow again;
        again.show();
        QCOMPARE(again.size(), kept.size());
        QCOMPARE(again.OctaveSel->value(), 3);
        QCOMPARE(again.octaveCaption->text(), QString("Octave 3-5"));
        QCOMPARE(again.columns(), (900 - 121) / 28);
    }

    void f1ShowsTheKeyChartAndHelpTheGuide()
    {
        ComposerShown w;
        ComposerWindow& f = *w.form;
        QCOMPARE(f.mnuKeys->shortcut(), QKeySequence(Qt::Key_F1));
        QTest::keyClick(f.Tracker, Qt::Key_F1);
        auto* keys = f.findChild<QDialog*>("KeysWindow");
        QVERIFY(keys && keys->isVisible());
        const QString chart = keys->findChild<QTextBrowser*>("HelpText")->toPlainText();
        QVERIFY2(chart.contains("Keys of the composer window"), qPrintable(chart));
        QVERIFY2(chart.contains("Home, End"), qPrintable(chart));
        f.mnuGuide->trigger();
        auto* guide = f.findChild<QDialog*>("GuideWindow");
        QVERIFY(guide && guide->isVisible());
        const QString text = guide->findChild<QTextBrowser*>("HelpText")->toPlainText();
        for (const std::string& heading : ComposerGuideHeadings())
            QVERIFY2(
                text.contains(QString::fromStdString(heading).section(' ', 1)), heading.c_str());
    }

    // A song file that cannot be read at start (a double-click on a broken one) is told in a
    // box, over an empty song.
    void brokenFileAtStartIsToldInABox()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("broken.ombrix");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Tarnvel Ombrix Song 1\nIntro 0\n");
        file.close();
        const ComposerWindow::OpenedFile opened = ComposerWindow::readFile(path);
        QVERIFY(!opened.ok);
        ComposerShown w;
        w.form->openAtStart(path, opened);
        const QString text = AnswerBox([&] { w.form->windowShown(); });
        QVERIFY2(text.contains(path) && text.contains("line 3"), qPrintable(text));
        QCOMPARE(w.form->model().length(), 1);
        QVERIFY(w.form->songFilePath().isEmpty());
        QCOMPARE(w.form->windowTitle(), QString("Untitled - Tarnvel Ombrix Tracker v1.87"));
    }
};

QTEST_MAIN(TestComposerWindow)
#include "tst_composer_window.moc"
