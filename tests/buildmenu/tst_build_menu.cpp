// "Build Music Data!" chosen on the main window: the bytes of output.bin in the program's
// folder, the Tempo field around a build, the window and pointer while it runs, the boxes that
// end it, and the ways a build can fail or be cut short.
#include "build_menu_fixture.h"

#include "song/cell_codes.h"

#include <QMenu>
#include <QMenuBar>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

namespace {

const QString kSuccessText = "Great!\r\nYour music file has been successfully compiled :D!\r\n"
                             "Build Filename: output.bin";
const QString kDefaultHeader = "00 00 05 0A 14"; // Intro 0, Tempo 5

void VerifySuccessBox(const BoxSeen& seen)
{
    QCOMPARE(seen.boxes, 1);
    QCOMPARE(seen.title, QString("YAY!"));
    QCOMPARE(seen.text, kSuccessText);
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(seen.buttons, QStringList { "OK" });
    QVERIFY(seen.windowEnabled);
    QVERIFY(seen.pointerRestored);
}

void ShowActive(Form1& form)
{
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.Tracker->setFocus();
}

// Every cell filled, notes and key-offs by turns.
void FillEveryCell(Form1& form, std::int32_t length)
{
    SetSong(form, length, "");
    for (std::int32_t step = 0; step < length; ++step)
        for (std::int32_t track = 0; track < Module1::kTracks; ++track)
            form.m.cell(track, step) = (step + track) % 3 == 0
                ? kCellKeyOff
                : EncodeNote((step + track) % 8, step % 7, step % 2);
}

const QByteArray kOldOutput = "an older build, longer than any new one would be";

void WriteOldOutputAt(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(kOldOutput) > 0);
}

void WriteOldOutput()
{
    QFile file(OutputPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(kOldOutput) > 0);
}

// Runs `act` once, from the event processing inside the build (the output is open then).
class InsideBuild {
public:
    explicit InsideBuild(Form1& form, std::function<void()> act)
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this, &form, act] {
            if (form.writer.OutFileNo == 0)
                return;
            m_timer.stop();
            act();
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

} // namespace

class BuildMenuTest : public QObject {
    Q_OBJECT

private slots:
    void init() { RemoveOutput(); }
    void cleanup() { RemoveOutput(); }

    void songs_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("cells"); // step:track:cell, tracks 0..5
        QTest::addColumn<QString>("intro");
        QTest::addColumn<QString>("file");
        QTest::newRow("C3 and F#2, key-off two steps later") << 4 << "0:0:49 0:3:40 2:0:129"
                                                             << "300"
                                                             << "2C 01 05 0A 14 18 4A 94 40 00 FF";
        QTest::newRow("empty song") << 1 << ""
                                    << "0" << kDefaultHeader + " FF";
        QTest::newRow("empty song of 40 steps") << 40 << ""
                                                << "0" << kDefaultHeader + " FF";
        QTest::newRow("key-off eleven steps after a note")
            << 12 << "0:1:75 11:1:129"
            << "0" << kDefaultHeader + " 61 D1 80 C0 11 C0 41 00 FF";
        QTest::newRow("note alone on step 0 of 8") << 8 << "0:1:75"
                                                   << "0" << kDefaultHeader + " 61 D0 FF";
        QTest::newRow("note alone on step 2 of 8") << 8 << "2:1:75"
                                                   << "0" << kDefaultHeader + " 61 D0 FF";
        QTest::newRow("note alone on step 3 of 8") << 8 << "3:1:75"
                                                   << "0" << kDefaultHeader + " 80 1D 61 FF";
        QTest::newRow("key-off on Track 4") << 1 << "0:3:129"
                                            << "0" << kDefaultHeader + " 44 00 FF";
        QTest::newRow("key-off on Track 6") << 1 << "0:5:129"
                                            << "0" << kDefaultHeader + " 46 00 FF";
        QTest::newRow("key-offs on Tracks 4 and 6, one step")
            << 1 << "0:3:129 0:5:129"
            << "0" << kDefaultHeader + " 04 00 46 FF";
        // The note on Track 1 comes first, with delay code 0: 0x184, then 0x21D + 0x400.
        QTest::newRow("two notes on one step") << 1 << "0:0:49 0:1:75"
                                               << "0" << kDefaultHeader + " 18 4D 61 FF";
        QTest::newRow("highest intro") << 1 << ""
                                       << "65535"
                                       << "FF FF 05 0A 14 FF";
        QTest::newRow("negative cell is skipped") << 3 << "0:0:49 1:2:-7 2:0:129"
                                                  << "0" << kDefaultHeader + " 98 40 40 FF";
        QTest::newRow("end signal in the grid ends the song")
            << 4 << "0:0:49 1:0:128 2:0:129"
            << "0" << kDefaultHeader + " 58 40 FF";
    }
    void songs()
    {
        QFETCH(int, length);
        QFETCH(QString, cells);
        QFETCH(QString, intro);
        QFETCH(QString, file);
        Form1 form;
        SetSong(form, length, cells);
        form.Text1->setText(intro);

        const BoxSeen seen = BuildFromMenu(form);
        VerifySuccessBox(seen);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(OutputHex(), file);
        QCOMPARE(OutputEntries(), QStringList { "output.bin" });
        QCOMPARE(form.writer.OutFileNo, 0);
        QVERIFY(form.isEnabled());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // A note (0x184) on Track 1 at step 0 and a key-off (0x010) on Track 2 `gap` steps later:
    // the note's word and the rest words after it are the flush rule's; the key-off, the last
    // event, always takes delay 1 (0x410).
    void gaps_data()
    {
        QTest::addColumn<int>("gap");
        QTest::addColumn<std::vector<std::int32_t>>("words");
        QTest::newRow("0: P") << 0 << std::vector<std::int32_t> { 0x184, 0x410 };
        QTest::newRow("1: P+400") << 1 << std::vector<std::int32_t> { 0x584, 0x410 };
        QTest::newRow("2: P+800") << 2 << std::vector<std::int32_t> { 0x984, 0x410 };
        QTest::newRow("3: P+400 801") << 3 << std::vector<std::int32_t> { 0x584, 0x801, 0x410 };
        QTest::newRow("4: P+C00") << 4 << std::vector<std::int32_t> { 0xD84, 0x410 };
        QTest::newRow("5: P+400 C01") << 5 << std::vector<std::int32_t> { 0x584, 0xC01, 0x410 };
        QTest::newRow("6: P+800 C01") << 6 << std::vector<std::int32_t> { 0x984, 0xC01, 0x410 };
        QTest::newRow("7: P+400 801 C01")
            << 7 << std::vector<std::int32_t> { 0x584, 0x801, 0xC01, 0x410 };
        QTest::newRow("8: P C01 C01")
            << 8 << std::vector<std::int32_t> { 0x184, 0xC01, 0xC01, 0x410 };
        QTest::newRow("9: P+400 C01 C01")
            << 9 << std::vector<std::int32_t> { 0x584, 0xC01, 0xC01, 0x410 };
        QTest::newRow("12: P C01 C01 C01")
            << 12 << std::vector<std::int32_t> { 0x184, 0xC01, 0xC01, 0xC01, 0x410 };
    }
    void gaps()
    {
        QFETCH(int, gap);
        QFETCH(std::vector<std::int32_t>, words);
        Form1 form;
        SetSong(form, gap + 1, QString("0:0:49 %1:1:129").arg(gap));

        VerifySuccessBox(BuildFromMenu(form));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(OutputHex(), kDefaultHeader + " " + PackedHex(words));
    }

    // The Tempo field as the build reads and leaves it. A text typed into the focused field has
    // not met the 1..64 rule yet: the build reads it as typed, unless its bytes would not fit or
    // would describe another tempo.
    void tempo_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<QString>("tempoBytes");
        QTest::addColumn<QString>("textAfter");
        QTest::newRow("5") << "5" << false << "05 0A 14"
                           << "5";
        QTest::newRow("63") << "63" << false << "3F 7E FC"
                            << "63";
        QTest::newRow("64 is written as 0") << "64" << false << "00 00 00"
                                            << "64";
        QTest::newRow("0") << "0" << false << "00 00 00"
                           << "64";
        QTest::newRow("no number") << "abc" << false << "00 00 00"
                                   << "64";
        QTest::newRow("empty") << "" << false << "00 00 00"
                               << "64";
        QTest::newRow("typed 12.7") << "12.7" << true << "0D 19 33"
                                    << "12.7";
        QTest::newRow("typed 2.5, halves to even") << "2.5" << true << "02 05 0A"
                                                   << "2.5";
        QTest::newRow("typed 64.0") << "64.0" << true << "00 00 00"
                                    << "64";
        QTest::newRow("typed 100 is held to 64") << "100" << true << "00 00 00"
                                                 << "64";
        QTest::newRow("typed -3 is held to 1") << "-3" << true << "01 02 04"
                                               << "1";
        // 4 x 63.9 rounds to 256: the rule rounds down to 63 first.
        QTest::newRow("typed 63.9 is held to 63") << "63.9" << true << "3F 7E FC"
                                                  << "63";
        // Bytes that would say another tempo than the one typed: T = 0 reads as 64, the slowest,
        // and T = 64 would make 63.7 slower than 63.9. The rule runs first here too.
        QTest::newRow("typed 0.3 is held to 1") << "0.3" << true << "01 02 04"
                                                << "1";
        QTest::newRow("typed 0.4 is held to 1") << "0.4" << true << "01 02 04"
                                                << "1";
        QTest::newRow("typed 0.5 is held to 1") << "0.5" << true << "01 02 04"
                                                << "1";
        QTest::newRow("typed 63.5 is held to 63") << "63.5" << true << "3F 7E FC"
                                                  << "63";
        QTest::newRow("typed 63.7 is held to 63") << "63.7" << true << "3F 7E FC"
                                                  << "63";
        QTest::newRow("typed 0.0 reads 0") << "0.0" << true << "00 00 00"
                                           << "64";
        QTest::newRow("typed 0.6 keeps its bytes") << "0.6" << true << "01 01 02"
                                                   << "0.6";
    }
    void tempo()
    {
        QFETCH(QString, text);
        QFETCH(bool, focused);
        QFETCH(QString, tempoBytes);
        QFETCH(QString, textAfter);
        Form1 form;
        ShowActive(form);
        if (focused) {
            form.Text3->setFocus();
            form.Text3->selectAll();
            QTest::keyClicks(form.Text3, text);
            QCOMPARE(QApplication::focusWidget(), form.Text3);
        } else {
            form.Text3->setText(text);
        }
        QCOMPARE(form.Text3->text(), text);

        const BoxSeen seen = BuildFromMenu(form);
        VerifySuccessBox(seen);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(OutputHex(), "00 00 " + tempoBytes + " FF");
        QCOMPARE(seen.tempoText, textAfter);
        QCOMPARE(form.Text3->text(), textAfter);
        // The focus is where it was before the build: the field, or the grid.
        QCOMPARE(form.focusWidget(), focused ? static_cast<QWidget*>(form.Text3) : form.Tracker);
    }

    // The user's own way: the field still focused, the Build menu opened on the menu bar and
    // its item clicked.
    void chosenWithTheMouseWhileTypingATempo()
    {
        Form1 form;
        ShowActive(form);
        form.Text3->setFocus();
        form.Text3->selectAll();
        QTest::keyClicks(form.Text3, "12.7");

        const BoxSeen seen = AnswerBuildBoxes(form, [&form] {
            QMenuBar* bar = form.menuBar();
            QTest::mouseClick(
                bar, Qt::LeftButton, {}, bar->actionGeometry(form.mnuBuild->menuAction()).center());
            QVERIFY(QTest::qWaitFor([&form] { return form.mnuBuild->isVisible(); }));
            QTest::mouseClick(form.mnuBuild, Qt::LeftButton, {},
                form.mnuBuild->actionGeometry(form.mnuBuildMusic).center());
        });
        VerifySuccessBox(seen);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(OutputHex(), QString("00 00 0D 19 33 FF"));
        QCOMPARE(form.Text3->text(), QString("12.7"));
        QCOMPARE(form.focusWidget(), form.Text3);
    }

    // While the build runs, the window system gets to process its events once per step; the
    // window is disabled and the pointer busy every time.
    void windowDisabledAndPointerBusyWhileBuilding()
    {
        Form1 form;
        ShowActive(form);
        FillEveryCell(form, 50);
        std::int32_t ticks = 0;
        std::int32_t enabledTicks = 0;
        std::int32_t notBusyTicks = 0;
        QTimer timer;
        timer.setInterval(0);
        connect(&timer, &QTimer::timeout, [&] {
            if (form.writer.OutFileNo == 0)
                return;
            ++ticks;
            enabledTicks += form.isEnabled() ? 1 : 0;
            const QCursor* pointer = QApplication::overrideCursor();
            notBusyTicks += pointer && pointer->shape() == Qt::WaitCursor ? 0 : 1;
        });
        timer.start();

        VerifySuccessBox(BuildFromMenu(form));
        // A zero timer fires once for each pass of the event processing.
        QCOMPARE(ticks, form.m.SongLength);
        QCOMPARE(enabledTicks, 0);
        QCOMPARE(notBusyTicks, 0);
        QVERIFY(form.isEnabled());
        QCOMPARE(form.focusWidget(), form.Tracker);
    }

    // The unfinished file is dropped; the older output.bin stays as it was.
    void closingTheWindowMidBuildKeepsTheOlderFile()
    {
        WriteOldOutput();
        Form1 form;
        ShowActive(form);
        FillEveryCell(form, 200);
        InsideBuild closer(form, [&form] { form.close(); });

        const BoxSeen seen = BuildFromMenu(form);
        QCOMPARE(seen.boxes, 0);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.writer.OutFileNo, 0);
        QCOMPARE(OutputEntries(), QStringList { "output.bin" });
        QCOMPARE(OutputBytes(), kOldOutput);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // A build that fails says so in a box naming the file and the system's reason, and leaves
    // no half-made file; an older output.bin stays as it was, the last good build.
    void failure_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("entriesAfter");
        QTest::newRow("output.bin is a folder")
            << "folder"
            << "create" << EISDIR << QStringList { "output.bin" };
        // A file size limit fails a write midway, as a full disk would.
        QTest::newRow("write fails midway") << "file size limit"
                                            << "write" << EFBIG << QStringList { "output.bin" };
        QTest::newRow("half-made file removed before it is finished")
            << "vanish"
            << "create" << ENOENT << QStringList { "output.bin" };
    }
    void failure()
    {
        QFETCH(QString, how);
        QFETCH(QString, action);
        QFETCH(int, code);
        QFETCH(QStringList, entriesAfter);
        Form1 form;
        ShowActive(form);
        if (how == "folder") {
            QVERIFY(QDir(QCoreApplication::applicationDirPath()).mkdir("output.bin"));
            SetSong(form, 4, "0:0:49 0:3:40 2:0:129");
        } else {
            WriteOldOutput();
            FillEveryCell(form, Module1::kMaxSongLength); // about 90 KB of words
        }
        const InsideBuild remover(form, [how] {
            if (how != "vanish")
                return;
            const QDir folder(QCoreApplication::applicationDirPath());
            for (const QString& name :
                folder.entryList({ ".output.bin.tmp-*" }, QDir::Files | QDir::Hidden))
                QFile::remove(folder.filePath(name));
        });

        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit oldLimit {};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
        const auto restoreLimit = qScopeGuard([&] {
            ::setrlimit(RLIMIT_FSIZE, &oldLimit);
            std::signal(SIGXFSZ, oldHandler);
        });
        if (how == "file size limit") {
            rlimit limit = oldLimit;
            limit.rlim_cur = 4096;
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        }

        const BoxSeen seen = BuildFromMenu(form);
        QCOMPARE(seen.boxes, 1); // and so no "YAY!" after it
        QCOMPARE(seen.title, QString("Build failed"));
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.buttons, QStringList { "OK" });
        QVERIFY2(seen.text.contains("Cannot " + action + " \"" + OutputPath() + "\""),
            qPrintable(seen.text));
        QVERIFY2(
            seen.text.contains(QString::fromLocal8Bit(std::strerror(code))), qPrintable(seen.text));
        QVERIFY(seen.windowEnabled);
        QVERIFY(seen.pointerRestored);
        QVERIFY(form.isEnabled());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QCOMPARE(form.writer.OutFileNo, 0);
        QCOMPARE(OutputEntries(), entriesAfter);
        if (how != "folder")
            QCOMPARE(OutputBytes(), kOldOutput);
        QCOMPARE(form.focusWidget(), form.Tracker);
    }

    // output.bin as a link, to a file there or not yet there: the build writes through it, the
    // file it names gets the bytes and the link stays.
    void writesThroughALink_data()
    {
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("to an older build") << true;
        QTest::newRow("to a file not there yet") << false;
    }
    void writesThroughALink()
    {
        QFETCH(bool, targetExists);
        const QDir folder(QCoreApplication::applicationDirPath());
        QVERIFY(folder.mkpath("output.bin-renders"));
        const QString target = folder.filePath("output.bin-renders/song.bin");
        const auto removeRenders
            = qScopeGuard([&] { QDir(folder.filePath("output.bin-renders")).removeRecursively(); });
        if (targetExists)
            WriteOldOutputAt(target);
        QVERIFY(QFile::link("output.bin-renders/song.bin", OutputPath()));
        Form1 form;
        SetSong(form, 4, "0:0:49 0:3:40 2:0:129");
        form.Text1->setText("300");
        VerifySuccessBox(BuildFromMenu(form));
        QVERIFY(QFileInfo(OutputPath()).isSymLink());
        QCOMPARE(OutputHex(), QString("2C 01 05 0A 14 18 4A 94 40 00 FF"));
        QCOMPARE(QDir(folder.filePath("output.bin-renders")).entryList(QDir::Files | QDir::Hidden),
            QStringList { "song.bin" });
    }

    // The next build after a failed one writes the file as usual.
    void buildAfterAFailureSucceeds()
    {
        QVERIFY(QDir(QCoreApplication::applicationDirPath()).mkdir("output.bin"));
        Form1 form;
        SetSong(form, 4, "0:0:49 0:3:40 2:0:129");
        form.Text1->setText("300");
        QCOMPARE(BuildFromMenu(form).title, QString("Build failed"));
        QVERIFY(QDir(QCoreApplication::applicationDirPath()).rmdir("output.bin"));

        VerifySuccessBox(BuildFromMenu(form));
        QCOMPARE(OutputHex(), QString("2C 01 05 0A 14 18 4A 94 40 00 FF"));
    }
};

QTEST_MAIN(BuildMenuTest)
#include "tst_build_menu.moc"
