// A long session on the main window as a careful user might have it: random keys, presses,
// drags and releases on the grid, the piano, the scroll bars and the octave caption, with
// "Build Music Data!" chosen every so often. After every action the song must be well formed,
// and every build must write exactly what the compiler makes of the grid. Run under the
// sanitizers, it also shows that no action reads or writes out of bounds or leaks. The
// resident memory before and after is printed for the record (memory figures themselves
// belong to the benchmarks).
#include "build/music_build.h"
#include "build/packed_writer.h"
#include "editor/form1.h"
#include "song/cell_codes.h"
#include "windows/fonts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <random>
#include <set>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

constexpr int kActions = 3000;
constexpr int kBuildEvery = 15; // 200 builds, and one before the first action
constexpr std::uint32_t kDefaultSeed = 20261224;

// The heap in use (under the address sanitizer its quarantine of freed blocks counts in the
// resident memory, not here).
std::int64_t LiveHeapKilobytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    return static_cast<std::int64_t>(mallinfo2().uordblks / 1024);
#endif
}

std::int64_t ResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stoll(line.substr(6));
    return -1;
}

QString OutputPath() { return QCoreApplication::applicationDirPath() + "/" + kOutputFileName; }

QByteArray OutputBytes()
{
    QFile file(OutputPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

// Every code a cell may hold: empty, a key-off mark, a note of octave 0..7.
std::set<std::int32_t> CellCodes()
{
    std::set<std::int32_t> codes { kCellEmpty, kCellKeyOff };
    for (std::int32_t octave = 0; octave < 8; ++octave)
        for (std::int32_t letter = 0; letter < 7; ++letter)
            for (std::int32_t sharp = 0; sharp < 2; ++sharp)
                codes.insert(EncodeNote(octave, letter, sharp));
    return codes;
}

// Answers each build's box with its OK button once the box runs, and keeps what it showed.
// A pop-up menu (a scroll bar's own, on a right-click) is dismissed as a user would.
class BoxAnswerer : public QObject {
public:
    int boxes = 0;
    int menus = 0;
    QString lastTitle;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (auto* menu = qobject_cast<QMenu*>(watched); menu && event->type() == QEvent::Show) {
            ++menus;
            QTimer::singleShot(0, menu, [menu] { menu->close(); });
            return false;
        }
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show) {
            ++boxes;
            lastTitle = box->windowTitle();
            QTimer::singleShot(0, box, [box] {
                if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                    ok->click();
                else
                    box->reject();
            });
        }
        return false;
    }
};

class Session {
public:
    Session(Form1& form, std::uint32_t seed)
        : m_form(form)
        , m_random(seed)
    {
    }

    // One random action of a user, through the window system's routing.
    void act()
    {
        switch (pick(0, 9)) {
        case 0:
        case 1:
        case 2:
            key();
            break;
        case 3:
        case 4:
            pointer(m_form.Tracker, QRect(-4, -4, 457, 177));
            break;
        case 5:
        case 6:
            pointer(m_form.Piano, QRect(-2, -2, m_form.Piano->width() + 4, 76));
            break;
        case 7:
            // The left button only: other buttons open the scroll bar's own context menu.
            pointer(m_form.OctaveSel, m_form.OctaveSel->rect(), Qt::LeftButton);
            break;
        case 8:
            // Near the start; the keys and the pointer on the scroll bar reach the far end.
            m_form.TrackPos->setValue(pick(0, 300));
            break;
        default:
            pointer(m_form.Label4, m_form.Label4->rect());
            break;
        }
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    Qt::KeyboardModifiers modifiers()
    {
        static const Qt::KeyboardModifiers kChoices[]
            = { Qt::NoModifier, Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier };
        return kChoices[pick(0, 3)];
    }

    Qt::MouseButton button()
    {
        static const Qt::MouseButton kChoices[]
            = { Qt::LeftButton, Qt::LeftButton, Qt::RightButton, Qt::MiddleButton };
        return kChoices[pick(0, 3)];
    }

    // Keys go where the focus is: the grid, the piano or a scroll bar (no field is clicked).
    void key()
    {
        static const Qt::Key kKeys[] = { Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down,
            Qt::Key_Delete, Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown,
            Qt::Key_Space, Qt::Key_Return, Qt::Key_Backspace, Qt::Key_A, Qt::Key_C, Qt::Key_G,
            Qt::Key_0, Qt::Key_5, Qt::Key_Insert };
        const Qt::Key key = kKeys[pick(0, static_cast<int>(std::size(kKeys)) - 1)];
        QTest::keyClick(m_form.windowHandle(), key, modifiers());
    }

    QPoint inWindow(QWidget* widget, QPoint at) const { return widget->mapTo(&m_form, at); }

    QPoint pointIn(const QRect& area)
    {
        return { pick(area.left(), area.right()), pick(area.top(), area.bottom()) };
    }

    // A press, a few moves with the button held, and the release somewhere in the area.
    void pointer(QWidget* widget, const QRect& area, Qt::MouseButton only = Qt::NoButton)
    {
        const Qt::MouseButton held = only == Qt::NoButton ? button() : only;
        const Qt::KeyboardModifiers mods = modifiers();
        QTest::mousePress(m_form.windowHandle(), held, mods, inWindow(widget, pointIn(area)));
        for (int moves = pick(0, 3); moves > 0; --moves)
            QTest::mouseMove(m_form.windowHandle(), inWindow(widget, pointIn(area)));
        QTest::mouseRelease(m_form.windowHandle(), held, mods, inWindow(widget, pointIn(area)));
    }

    Form1& m_form;
    std::mt19937 m_random;
};

} // namespace

class TestLongSession : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseProgramFonts(); }
    void cleanupTestCase() { QFile::remove(OutputPath()); }

    void randomEditingWithBuildsKeepsTheSongWellFormed()
    {
        const std::uint32_t seed = qEnvironmentVariableIsSet("TOT_SESSION_SEED")
            ? static_cast<std::uint32_t>(qEnvironmentVariableIntValue("TOT_SESSION_SEED"))
            : kDefaultSeed;
        qInfo("seed %u (TOT_SESSION_SEED repeats a session)", seed);
        const std::set<std::int32_t> codes = CellCodes();

        Form1 form;
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.Tracker->setFocus();
        BoxAnswerer answerer;
        qApp->installEventFilter(&answerer);
        const auto removeAnswerer = qScopeGuard([&] { qApp->removeEventFilter(&answerer); });

        int builds = 0;
        auto build = [&](int index) {
            const int boxesBefore = answerer.boxes;
            form.mnuBuildMusic->trigger();
            ++builds;
            QVERIFY2(
                answerer.boxes == boxesBefore + 1, qPrintable(QString("action %1").arg(index)));
            QCOMPARE(answerer.lastTitle, QStringLiteral("YAY!"));
            // The settings fields keep their start texts: Intro 0, Tempo 5.
            const std::vector<std::uint8_t> compiled = CompileToBytes(form.m, 0, 5.0);
            QCOMPARE(OutputBytes(),
                QByteArray(reinterpret_cast<const char*>(compiled.data()),
                    static_cast<qsizetype>(compiled.size())));
        };

        // Resident memory (and the live heap under the address sanitizer) in KB, for the record.
        auto memory = [&](const char* when) {
            qInfo("%s: resident %lld KB, live heap %lld KB, song of %d steps", when,
                static_cast<long long>(ResidentKilobytes()),
                static_cast<long long>(LiveHeapKilobytes()), form.m.SongLength);
        };
        build(0);
        memory("after the first build");
        Session session(form, seed);
        for (int index = 1; index <= kActions; ++index) {
            session.act();
            const Module1& m = form.m;
            const QString where = QString("action %1").arg(index);
            QVERIFY2(
                m.SongLength >= 1 && m.SongLength <= Module1::kMaxSongLength, qPrintable(where));
            QVERIFY2(m.Song.size() == static_cast<std::size_t>(m.SongLength) * Module1::kTracks,
                qPrintable(where));
            QVERIFY2(m.CursorCol >= 0 && m.CursorCol < Module1::kColumns, qPrintable(where));
            QVERIFY2(m.CursorRow >= 0 && m.CursorRow < Module1::kRows, qPrintable(where));
            for (const std::int32_t cell : m.Song)
                QVERIFY2(
                    codes.count(cell) == 1, qPrintable(where + QString(": cell %1").arg(cell)));
            QCOMPARE(form.Text1->text(), QStringLiteral("0"));
            QCOMPARE(form.Text3->text(), QStringLiteral("5"));
            if (index % kBuildEvery == 0) {
                build(index);
                if (QTest::currentTestFailed())
                    return;
                if (index == kActions / 2)
                    memory("half-way");
            }
        }
        memory(qPrintable(QString("after %1 actions and %2 builds (%3 pop-up menus dismissed)")
                              .arg(kActions)
                              .arg(builds)
                              .arg(answerer.menus)));
    }
};

QTEST_MAIN(TestLongSession)
#include "tst_long_session.moc"
