// Composer mode against an unlucky user's files and a session's end, on the real main window:
// files from Windows editors and newer programs, a pipe picked in Open, writes aimed at the open
// song, recovery copies that cannot be kept or read, and SIGTERM or SIGHUP with unsaved changes.
#include "../test_files.h"

#include "composer_fixture.h"

#include "songfile/song_file.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <csignal>
#include <sys/stat.h>

namespace {

const QByteArray kSong = "Tarnvel Ombrix Song 1\nIntro 0\nBreaks 4\nTempo 5\nLength 4\nView 0\n"
                         "Cursor 0 0\n0 C3 . . E2 . .\nEnd\n";

// While alive, answers every message box: a file dialog's "already exists" with Yes, any other
// box with No (or OK, or by closing it), keeping the texts of those others.
struct BoxAnswerer {
    QStringList texts;
    QTimer timer;
    explicit BoxAnswerer(QMessageBox::StandardButton answer = QMessageBox::No)
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this, answer] {
            auto* box = dynamic_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (box->text().contains("already exists")) {
                box->button(QMessageBox::Yes)->click();
                return;
            }
            texts << box->text() + "\n" + box->informativeText();
            if (QAbstractButton* b = box->button(answer))
                b->click();
            else if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->close();
        });
        timer.start();
    }
};

// "Open Music File" from the File menu, answered with `path`.
void OpenThroughTheMenu(ComposerWindow& form, const QString& path)
{
    WhileModal<QFileDialog>(
        [&] { form.mnuOpen->trigger(); }, [&](QFileDialog* d) { AnswerFileDialog(d, path); });
}

} // namespace

class TestComposerFaults : public QObject {
    Q_OBJECT

private slots:
    // The test library catches the close signals itself; the program takes them only where
    // nothing else has, as when it starts.
    void initTestCase()
    {
        for (const int signal : { SIGTERM, SIGINT, SIGHUP })
            std::signal(signal, SIG_DFL);
    }
    void windowsEditorsFileOpensAndSavesPlain();
    void openRefusesAPipeAtOnce();
    void noWriteGoesOverTheOpenSong_data();
    void noWriteGoesOverTheOpenSong();
    void buildIntoAPipeNobodyReadsIsRefusedAtOnce();
    void savingAsksBeforeDroppingUnknownLines();
    void unreadableRecoveryCopyIsKeptAndNamed();
    void caption_saysWhileNoCopyIsKept();
    void noDataFolderKeepsNoCopy();
    void sessionEndKeepsTheCopyAndClosesAtOnce_data();
    void sessionEndKeepsTheCopyAndClosesAtOnce();
    void ctrlCStillAsks();
};

void TestComposerFaults::windowsEditorsFileOpensAndSavesPlain()
{
    ComposerShown w;
    const QString path = w.data.filePath("windows.ombrix");
    QVERIFY(WriteFile(path, "\xEF\xBB\xBF" + QByteArray(kSong).replace("\n", "\r\n")));
    OpenThroughTheMenu(*w.form, path);
    QCOMPARE(w.composer->songFilePath(), path);
    QCOMPARE(QString::fromStdString(WriteSongFile(w.composer->song())), QString(kSong));
    QVERIFY(w.composer->mnuSave_Click());
    QCOMPARE(ReadFile(path), kSong); // line feeds alone, no byte order mark
}

void TestComposerFaults::openRefusesAPipeAtOnce()
{
    ComposerShown w;
    const QString song = w.data.filePath("tune.ombrix");
    QVERIFY(WriteFile(song, kSong));
    QVERIFY(w.composer->openFile(song));
    const SongDocument before = w.composer->song();
    const QString pipe = w.data.filePath("pipe.ombrix");
    QCOMPARE(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    BoxAnswerer boxes(QMessageBox::Ok);
    OpenThroughTheMenu(*w.form, pipe);
    QTRY_COMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts[0].contains("not a regular file"), qPrintable(boxes.texts[0]));
    QVERIFY(w.composer->song() == before);
    QCOMPARE(w.composer->songFilePath(), song);
}

// Build ROM and Build Music Data refuse the open song's own file, by its name or a link.
void TestComposerFaults::noWriteGoesOverTheOpenSong_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("throughLink");
    for (const char* command : { "Build ROM", "Build Music Data!" })
        for (const bool link : { false, true })
            QTest::newRow(qPrintable(QString(command) + (link ? " through a link" : "")))
                << command << link;
}

void TestComposerFaults::noWriteGoesOverTheOpenSong()
{
    QFETCH(QString, command);
    QFETCH(bool, throughLink);
    ComposerShown w;
    ComposerWindow& f = *w.form;
    const QString song = w.data.filePath("tune.ombrix");
    QVERIFY(WriteFile(song, kSong));
    QVERIFY(w.composer->openFile(song));
    const QString target = throughLink ? w.data.filePath("tune.md") : song;
    if (throughLink)
        QVERIFY(QFile::link(song, target));

    BoxAnswerer boxes;
    if (command == "Build ROM") {
        WhileModal<QFileDialog>([&] { f.findChild<QAction*>("mnuBuildRom")->trigger(); },
            [&](QFileDialog* d) { AnswerFileDialog(d, target); });
    } else {
        ChangeSong(w, [&](SongDocument& s) { s.outputFile = target.toStdString(); });
        f.mnuBuildMusic->trigger();
    }
    QTRY_COMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts[0].contains("it is the open song's file"), qPrintable(boxes.texts[0]));
    QCOMPARE(ReadFile(song), kSong);
}

// An Output fact may name a pipe: once the user agrees to replace what is no music data, the
// build does not wait for a reader that never comes.
void TestComposerFaults::buildIntoAPipeNobodyReadsIsRefusedAtOnce()
{
    ComposerShown w;
    const QString pipe = w.data.filePath("music.fifo");
    QCOMPARE(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    ChangeSong(w, [&](SongDocument& s) { s.outputFile = pipe.toStdString(); });
    BoxAnswerer boxes(QMessageBox::Yes);
    w.form->mnuBuildMusic->trigger();
    QTRY_COMPARE(boxes.texts.size(), 2);
    QVERIFY2(boxes.texts[0].contains("not music data"), qPrintable(boxes.texts[0]));
    QVERIFY2(
        boxes.texts[1].contains("it is a pipe that no program reads"), qPrintable(boxes.texts[1]));
}

// A newer program's facts are skipped on reading; saving asks first, naming them.
void TestComposerFaults::savingAsksBeforeDroppingUnknownLines()
{
    ComposerShown w;
    const QString path = w.data.filePath("newer.ombrix");
    const QByteArray newer = QByteArray(kSong).replace("View 0\n", "Swing 12\nView 0\n");
    QVERIFY(WriteFile(path, newer));
    AnswerBox([&] { QVERIFY(w.composer->openFile(path)); }); // its note about the skipped line
    RightClickCell(*w.form, 2, 1);

    QString asked = AnswerBox([&] { QVERIFY(!w.composer->mnuSave_Click()); }, QMessageBox::Cancel);
    QVERIFY2(asked.contains("line 6: \"Swing 12\""), qPrintable(asked));
    QCOMPARE(ReadFile(path), newer);
    QVERIFY(w.composer->isModified());

    AnswerBox([&] { QVERIFY(w.composer->mnuSave_Click()); }, QMessageBox::Save);
    QVERIFY(!ReadFile(path).contains("Swing"));
    // Asked once: the next save has nothing left to drop.
    RightClickCell(*w.form, 3, 1);
    BoxAnswerer none;
    QVERIFY(w.composer->mnuSave_Click());
    QCOMPARE(none.texts, QStringList());
}

void TestComposerFaults::unreadableRecoveryCopyIsKeptAndNamed()
{
    ComposerShown w;
    const SongDocument before = w.composer->song();
    const QString folder = w.recoveryFolder();
    QVERIFY(QDir().mkpath(folder));
    const QByteArray broken = QByteArray(kSong).replace("Song 1", "Song 3");
    QVERIFY(WriteFile(folder + "/session-1-2-3.ombrix", broken));
    QVERIFY(WriteFile(folder + "/session-1-2-3.origin", "/songs/level.ombrix"));

    const QString text = AnswerBox([&] { w.composer->offerRecovery(); });
    const QString kept = folder + "/unreadable-session-1-2-3.txt";
    QVERIFY2(
        text.contains("/songs/level.ombrix") && text.contains("version 3") && text.contains(kept),
        qPrintable(text));
    QCOMPARE(ReadFile(kept), "# from /songs/level.ombrix\n" + broken);
    QVERIFY(!QFile::exists(folder + "/session-1-2-3.ombrix"));
    QVERIFY(w.composer->song() == before);
    // Named once: the next start has nothing to offer.
    BoxAnswerer none;
    w.composer->offerRecovery();
    QCOMPARE(none.texts, QStringList());
    QVERIFY(QFile::exists(kept));
}

// A data folder that cannot hold the copy (here a file where its folder should be) shows in
// the caption until a copy is written again.
void TestComposerFaults::caption_saysWhileNoCopyIsKept()
{
    ComposerShown w;
    const QString place = w.data.filePath("tarnvel-ombrix-tracker");
    QVERIFY(WriteFile(place, "not a folder"));
    RightClickCell(*w.form, 1, 0);
    QTRY_COMPARE_WITH_TIMEOUT(w.form->windowTitle(),
        QString("Untitled* - Tarnvel Ombrix Tracker v1.87 (no recovery copy)"), 4000);
    QVERIFY(QFile::remove(place));
    RightClickCell(*w.form, 2, 0);
    QTRY_COMPARE_WITH_TIMEOUT(
        w.form->windowTitle(), QString("Untitled* - Tarnvel Ombrix Tracker v1.87"), 4000);
    QCOMPARE(QDir(w.recoveryFolder()).entryList({ "*.ombrix" }, QDir::Files).size(), 1);
    AnswerBox([&] { w.form->close(); }, QMessageBox::Discard);
}

// Without HOME and XDG_DATA_HOME there is no data folder: no copy goes to the root's.
void TestComposerFaults::noDataFolderKeepsNoCopy()
{
    const QByteArray home = qgetenv("HOME");
    ComposerShown w;
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("HOME");
    const auto restore = qScopeGuard([&] { qputenv("HOME", home); });
    const bool rootHadOne = QFile::exists("/.local/share/tarnvel-ombrix-tracker");
    RightClickCell(*w.form, 1, 0);
    QTRY_COMPARE_WITH_TIMEOUT(w.form->windowTitle(),
        QString("Untitled* - Tarnvel Ombrix Tracker v1.87 (no recovery copy)"), 4000);
    QCOMPARE(QFile::exists("/.local/share/tarnvel-ombrix-tracker"), rootHadOne);
    AnswerBox([&] { w.form->close(); }, QMessageBox::Discard);
}

void TestComposerFaults::sessionEndKeepsTheCopyAndClosesAtOnce_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

// At shutdown the system sends SIGTERM and soon kills what still runs: nobody is there to
// answer a question. The copy is written at once; the next start offers it.
void TestComposerFaults::sessionEndKeepsTheCopyAndClosesAtOnce()
{
    QFETCH(int, signal);
    auto w = std::make_unique<ComposerShown>();
    RightClickCell(*w->form, 4, 2);
    const QByteArray expected = WriteSongFile(w->composer->song()).c_str();
    BoxAnswerer boxes(QMessageBox::Cancel);
    ::raise(signal);
    QTRY_VERIFY(!w->form->isVisible());
    QCOMPARE(boxes.texts, QStringList());
    const QDir folder(w->recoveryFolder());
    const QStringList copies = folder.entryList({ "*.ombrix" }, QDir::Files);
    QCOMPARE(copies.size(), 1);
    QCOMPARE(ReadFile(folder.filePath(copies[0])), expected);

    // The program ends; the next one offers the copy.
    boxes.timer.stop();
    w->window.reset();
    ComposerShown next;
    qputenv("XDG_DATA_HOME", w->data.path().toUtf8());
    QString offered;
    WhileModal<QMessageBox>([&] { next.composer->offerRecovery(); },
        [&](QMessageBox* box) {
            offered = box->text();
            box->findChild<QAbstractButton*>("Discard")->click();
        });
    QVERIFY2(offered.contains("ended without saving"), qPrintable(offered));
    w.reset();
}

// Ctrl-C comes from someone at the terminal, who can answer.
void TestComposerFaults::ctrlCStillAsks()
{
    ComposerShown w;
    RightClickCell(*w.form, 4, 2);
    BoxAnswerer boxes(QMessageBox::Cancel);
    ::raise(SIGINT);
    QTRY_COMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts[0].contains("Save them before closing?"), qPrintable(boxes.texts[0]));
    QVERIFY(w.form->isVisible());
    boxes.timer.stop();
    AnswerBox([&] { w.form->close(); }, QMessageBox::Discard);
}

QTEST_MAIN(TestComposerFaults)
#include "tst_composer_faults.moc"
