// Playback in composer mode's window (offscreen, with a real sound server of the test's own):
// the Play menu and its keys, the ruler's mark and the view following it, mute and solo on the
// captions, what stops playback, editing while playing, the piano's preview, and one box
// when there is no sound server.
#include "../composer/composer_fixture.h"
#include "sound_server.h"

#include "playback/window/composer_playback.h"

#include <QAction>
#include <QMenuBar>
#include <QScrollBar>

namespace {

// A window in composer mode with playback attached and a song of `steps` steps: a note on
// track 1 at every fourth step, two frames a step.
struct PlayingWindow {
    ComposerShown window;
    // Goes before the window it plays.
    std::unique_ptr<ComposerPlayback> owned = std::make_unique<ComposerPlayback>(*window.form);
    ComposerPlayback* playback = owned.get();

    explicit PlayingWindow(std::int32_t steps = 48)
    {
        ChangeSong(window, [steps](SongDocument& song) {
            song.tempo.assign(1, '2');
            song.resize(steps);
            for (std::int32_t step = 0; step < steps; step += 4)
                song.cell(0, step) = EncodeNote(4, step / 4 % 7, 0);
        });
    }
    ComposerWindow& form() { return *window.form; }
    QAction* action(const char* name) { return form().findChild<QAction*>(name); }
};

// Runs `act` when the window has just been disabled (as a build begins), after the
// application's own event filters have seen it.
class OnDisabled : public QObject {
public:
    OnDisabled(QWidget& window, std::function<void()> act)
        : m_window(window)
        , m_act(std::move(act))
    {
        window.installEventFilter(this);
    }
    ~OnDisabled() override { m_window.removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_window && event->type() == QEvent::EnabledChange && !m_window.isEnabled())
            m_act();
        return false;
    }

private:
    QWidget& m_window;
    std::function<void()> m_act;
};

QRgb captionColour(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText).rgb();
}

} // namespace

class TestComposerPlayback : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void playMenuHoldsItsCommands();
    void playSongMarksTheStepHeardAndTheViewFollows();
    void playFromCursorStartsAtTheCursor();
    void escapeAndF8Stop();
    void captionClickMutesAndCtrlClickSolos();
    void stopsBeforeBuildingOpeningAndClosing_data();
    void stopsBeforeBuildingOpeningAndClosing();
    void editingGoesOnWhilePlaying();
    void pianoPressSoundsTheNoteWhileHeld();
    void noSoundServerIsOneBoxAndEditingGoesOn();
    void stopReturnsWhileTheServerHangs();

private:
    SoundServer m_server;
};

void TestComposerPlayback::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    m_server.useInThisProcess();
}

void TestComposerPlayback::playMenuHoldsItsCommands()
{
    PlayingWindow w;
    QStringList menus;
    for (QAction* entry : w.form().menuBar()->actions())
        menus << entry->text();
    QVERIFY2(menus.indexOf("Play") >= 0 && menus.indexOf("Play") < menus.indexOf("About"),
        qPrintable(menus.join(',')));
    QCOMPARE(w.action("mnuPlaySong")->text(), QString("Play Song"));
    QCOMPARE(w.action("mnuPlaySong")->shortcut(), QKeySequence(Qt::Key_F5));
    QCOMPARE(w.action("mnuPlayFromCursor")->text(), QString("Play From Cursor"));
    QCOMPARE(w.action("mnuPlayFromCursor")->shortcut(), QKeySequence(Qt::Key_F6));
    QCOMPARE(w.action("mnuStop")->text(), QString("Stop"));
    QCOMPARE(w.action("mnuStop")->shortcuts(), QList<QKeySequence> { QKeySequence(Qt::Key_F8) });
}

void TestComposerPlayback::playSongMarksTheStepHeardAndTheViewFollows()
{
    PlayingWindow w;
    QWidget* mark = w.playback->playingMark();
    QTest::keyClick(w.form().Tracker, Qt::Key_F5);
    QVERIFY(w.playback->isPlaying());
    QTRY_VERIFY(mark->isVisible());
    // The mark stands under the step heard, in its column of the ruler.
    const std::int64_t step = w.playback->engine().playingStep();
    const std::int64_t column = step - w.form().firstVisibleStep();
    QVERIFY(column >= 0 && column < 16);
    QVERIFY(std::abs(mark->x() - (4 + 28 * static_cast<int>(column))) <= 28);
    QCOMPARE(mark->width(), 26);
    // Past the last visible column the view turns a page, and the mark goes on there.
    QTRY_VERIFY_WITH_TIMEOUT(w.form().firstVisibleStep() >= 16, 3000);
    QVERIFY(w.form().Ruler->text().startsWith(" 16 ") || w.form().firstVisibleStep() > 16);
    // At the end the mark goes and Escape is the grid's again; the view and the cursor are
    // where the user left them, not on the last page played.
    QTRY_VERIFY_WITH_TIMEOUT(!w.playback->isPlaying(), 5000);
    QVERIFY(!mark->isVisible());
    QCOMPARE(w.form().firstVisibleStep(), 0);
    QCOMPARE(w.form().cursorStep(), 0);
    QVERIFY(w.form().Ruler->text().startsWith(" 0  "));
    QCOMPARE(w.form().TrackPos->value(), 0);
    QCOMPARE(w.action("mnuStop")->shortcuts().size(), 1);
}

void TestComposerPlayback::playFromCursorStartsAtTheCursor()
{
    PlayingWindow w(64);
    PlaceCursor(w.form(), 0, 4, 32); // step 36
    QTest::keyClick(w.form().Tracker, Qt::Key_F6);
    QVERIFY(w.playback->isPlaying());
    std::int64_t first = -1;
    QTRY_VERIFY((first = w.playback->engine().playingStep()) >= 0);
    QVERIFY2(first >= 36 && first < 40, qPrintable(QString::number(first)));
    QCOMPARE(w.form().firstVisibleStep(), 32);
}

void TestComposerPlayback::escapeAndF8Stop()
{
    PlayingWindow w(400);
    for (const Qt::Key key : { Qt::Key_Escape, Qt::Key_F8 }) {
        QTest::keyClick(w.form().Tracker, Qt::Key_F5);
        QTRY_VERIFY(w.playback->playingMark()->isVisible());
        QTest::keyClick(w.form().Tracker, key);
        QVERIFY(!w.playback->isPlaying());
        QVERIFY(!w.playback->engine().isPlaying());
        QVERIFY(!w.playback->playingMark()->isVisible());
    }
}

void TestComposerPlayback::captionClickMutesAndCtrlClickSolos()
{
    PlayingWindow w;
    const std::vector<QLabel*>& captions = w.form().trackCaptions;
    const QRgb track2 = captionColour(captions[1]);
    const QRgb grey = qRgb(128, 128, 128);
    QTest::mouseClick(captions[1], Qt::LeftButton);
    QVERIFY(w.playback->engine().isMuted(2));
    QCOMPARE(captionColour(captions[1]), grey);
    QVERIFY(w.form().Tracker->hasFocus()); // the click still gives the grid the focus
    QTest::mouseClick(captions[1], Qt::LeftButton);
    QVERIFY(!w.playback->engine().isMuted(2));
    QCOMPARE(captionColour(captions[1]), track2);
    QTest::mouseClick(captions[1], Qt::RightButton); // only the left button clicks
    QVERIFY(!w.playback->engine().isMuted(2));

    QTest::mouseClick(captions[3], Qt::LeftButton, Qt::ControlModifier);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(w.playback->engine().isMuted(i + 1), i != 3);
        QCOMPARE(captionColour(captions[i]) == grey, i != 3);
    }
    QTest::mouseClick(captions[3], Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(w.playback->engine().mutedMask(), 0);
    QCOMPARE(captionColour(captions[1]), track2);
}

void TestComposerPlayback::stopsBeforeBuildingOpeningAndClosing_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Build Music Data!") << "build";
    QTest::newRow("Open") << "open";
    QTest::newRow("closing the window") << "close";
}

void TestComposerPlayback::stopsBeforeBuildingOpeningAndClosing()
{
    QFETCH(QString, command);
    PlayingWindow w(400);
    QTemporaryDir dir;
    w.form().run(SongOutputNameCommand(w.form().model(), dir.filePath("out.bin").toStdString()));
    QTest::keyClick(w.form().Tracker, Qt::Key_F5);
    QVERIFY(w.playback->isPlaying());
    bool playingMeanwhile = true;
    if (command == "build") {
        // Already silent when the build has disabled the window, before it writes.
        const OnDisabled look(
            w.form(), [&] { playingMeanwhile = w.playback->engine().isPlaying(); });
        AnswerBox([&] { w.form().mnuBuildMusic->trigger(); });
        QVERIFY(QFile::exists(dir.filePath("out.bin")));
    } else {
        // Already silent when composer mode asks about the unsaved song.
        QVERIFY(WhileModal<QMessageBox>(
            [&] {
                if (command == "open")
                    w.form().mnuOpen->trigger();
                else
                    w.form().close();
            },
            [&](QMessageBox* box) {
                playingMeanwhile = w.playback->engine().isPlaying();
                box->button(QMessageBox::Cancel)->click();
            }));
    }
    QVERIFY(!playingMeanwhile);
    QVERIFY(!w.playback->isPlaying());
}

void TestComposerPlayback::editingGoesOnWhilePlaying()
{
    PlayingWindow w(400);
    QTest::keyClick(w.form().Tracker, Qt::Key_F5);
    PlaceCursor(w.form(), 2, 1, 0);
    PianoPointer pointer(w.form());
    pointer.click(Qt::RightButton, WhiteKey(1, 2));
    QVERIFY(w.form().model().cell(2, 1) > 0); // entered
    QVERIFY(w.window.composer->isModified());
    QVERIFY(w.playback->isPlaying()); // and the song plays on
    QVERIFY(w.playback->engine().isPlaying());
}

void TestComposerPlayback::pianoPressSoundsTheNoteWhileHeld()
{
    PlayingWindow w;
    PlaceCursor(w.form(), 4, 2, 0);
    PianoPointer pointer(w.form());
    pointer.press(Qt::LeftButton, WhiteKey(1, 5));
    QVERIFY(w.playback->engine().isPreviewing());
    QTest::qWait(300);
    QVERIFY(w.playback->engine().isPreviewing()); // held
    pointer.release(Qt::LeftButton, WhiteKey(1, 5));
    QTRY_VERIFY_WITH_TIMEOUT(!w.playback->engine().isPreviewing(), 200);

    // Held on: two seconds at most.
    pointer.press(Qt::LeftButton, WhiteKey(1, 3));
    QVERIFY(w.playback->engine().isPreviewing());
    QTest::qWait(1700);
    QVERIFY(w.playback->engine().isPreviewing());
    QTRY_VERIFY_WITH_TIMEOUT(!w.playback->engine().isPreviewing(), 800);
    pointer.release(Qt::LeftButton, WhiteKey(1, 3));

    // The effects row takes no notes, so nothing sounds.
    PlaceCursor(w.form(), 6, 2, 0);
    pointer.press(Qt::LeftButton, WhiteKey(1, 5));
    QVERIFY(!w.playback->engine().isPreviewing());
    pointer.release(Qt::LeftButton, WhiteKey(1, 5));
}

void TestComposerPlayback::noSoundServerIsOneBoxAndEditingGoesOn()
{
    const QByteArray server = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", "unix:/nonexistent/pulse/native");
    const auto restore = qScopeGuard([&] { qputenv("PULSE_SERVER", server); });
    PlayingWindow w;
    const QString text = AnswerBox([&] { QTest::keyClick(w.form().Tracker, Qt::Key_F5); });
    QVERIFY2(text.contains("no sound server answers (PulseAudio or PipeWire's PulseAudio "
                           "service)"),
        qPrintable(text));
    QVERIFY(!w.playback->isPlaying());

    // The piano tells it once, then enters notes without a word.
    PlaceCursor(w.form(), 0, 3, 0);
    PianoPointer pointer(w.form());
    bool boxShown = false;
    AnswerBox([&] {
        pointer.click(Qt::LeftButton, WhiteKey(1, 0));
        boxShown = true;
    });
    QVERIFY(boxShown);
    QVERIFY(w.form().model().cell(0, 3) > 0);
    PlaceCursor(w.form(), 1, 3, 0);
    pointer.click(Qt::LeftButton, WhiteKey(1, 1));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(w.form().model().cell(1, 3) > 0);
}

// A server that hangs (SIGSTOP) does not hold the window: Stop returns while it still hangs,
// and the next Play, once the server answers again, plays.
void TestComposerPlayback::stopReturnsWhileTheServerHangs()
{
    PlayingWindow w(400);
    QTest::keyClick(w.form().Tracker, Qt::Key_F5);
    QTRY_VERIFY(w.playback->engine().playingStep() >= 0);
    m_server.hang();
    {
        const auto resume = qScopeGuard([&] { m_server.resume(); });
        QTest::keyClick(w.form().Tracker, Qt::Key_F8);
        QVERIFY(!w.playback->isPlaying());
        QVERIFY(!w.playback->engine().isPlaying());
    }
    QTest::keyClick(w.form().Tracker, Qt::Key_F5);
    QTRY_VERIFY(w.playback->engine().playingStep() >= 0);
    QTest::keyClick(w.form().Tracker, Qt::Key_F8);
}

QTEST_MAIN(TestComposerPlayback)
#include "tst_composer_playback.moc"
