// Composer mode's files on the real main window: saving and opening through the menu's
// dialogs, broken files refused with nothing lost, music data opened, the question before
// unsaved changes go, the recovery copy, and the build's chosen output file.
#include "../test_files.h"

#include "composer_fixture.h"

#include "composer/song_edit.h"
#include "song/cell_codes.h"
#include "songfile/song_build.h"
#include "songfile/song_file.h"

#include <QDir>
#include <QFile>

namespace {

// Enters a few cells with the mouse: key-offs on track 1 at steps 1 and 3, on track 5 at 2.
void EnterSomething(ComposerWindow& form)
{
    RightClickCell(form, 1, 0);
    RightClickCell(form, 3, 0);
    RightClickCell(form, 2, 4);
}

const char* kBroken = "Tarnvel Ombrix Song 1\nIntro 0\nBreaks 4\nTempo 5\nLength 4\nView 0\n"
                      "Cursor 0 0\n0 C3 . . E#2 . .\nEnd\n";

} // namespace

class TestComposerFiles : public QObject {
    Q_OBJECT

private slots:
    void saveAsThroughTheDialogAndOpenAgain();
    void refusedFileLeavesTheSongAsItWas_data();
    void refusedFileLeavesTheSongAsItWas();
    void failedSaveNamesTheFileAndKeepsTheOldOne();
    void opensMusicDataAndSaysWhatItLacks();
    void unsavedChangesAreAskedFor_data();
    void unsavedChangesAreAskedFor();
    void recoveryCopyFollowsTheSong();
    void recoveryCopyOfAnEndedProgramIsRestored();
    void buildWritesTheChosenOutputFile();
    void buildAsksBeforeReplacingWhatIsNoMusicData();
};

void TestComposerFiles::saveAsThroughTheDialogAndOpenAgain()
{
    ComposerShown w;
    ComposerWindow& f = *w.form;
    EnterSomething(f);
    const SongDocument before = w.composer->song();
    const QString path = w.data.filePath("tune.ombrix");
    WhileModal<QFileDialog>([&] { f.mnuSave->trigger(); },
        [&](QFileDialog* d) { AnswerFileDialog(d, w.data.filePath("tune")); }); // suffix added
    QCOMPARE(QString::fromUtf8(ReadFile(path)), QString::fromStdString(WriteSongFile(before)));
    QCOMPARE(f.windowTitle(), QString("tune.ombrix - Tarnvel Ombrix Tracker v1.87"));

    // Ctrl+S saves again without asking; a change, then Open asks to save it first.
    RightClickCell(f, 5, 2);
    QVERIFY(ShowActive(f)); // the window is active again once the dialog has gone
    QTest::keyClick(&f, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!w.composer->isModified());
    const SongDocument saved = w.composer->song();
    RightClickCell(f, 6, 2);
    const QString asked = AnswerBox(
        [&] {
            WhileModal<QFileDialog>(
                [&] { f.mnuOpen->trigger(); }, [&](QFileDialog* d) { AnswerFileDialog(d, path); });
        },
        QMessageBox::Discard);
    QVERIFY2(asked.contains("\"tune.ombrix\" has changes that are not saved"), qPrintable(asked));
    QVERIFY(w.composer->song() == saved);
    QVERIFY(!w.composer->isModified());
}

void TestComposerFiles::refusedFileLeavesTheSongAsItWas_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    const QByteArray good = WriteSongFile(SongDocument {}).c_str();
    QTest::newRow("bad note") << QByteArray(kBroken)
                              << "line 8: step 0, track 4: \"E#2\" is not a key";
    QTest::newRow("truncated") << good.left(good.size() - 6)
                               << "line 7: the last line has no line feed";
    QTest::newRow("wrong version")
        << QByteArray(good).replace("Song 1", "Song 9") << "line 1: a song file of version 9";
    QTest::newRow("too many steps") << QByteArray(good).replace("Length 1", "Length 20000")
                                    << "line 5: Length \"20000\" is not a song length";
    QTest::newRow("binary garbage")
        << QByteArray::fromHex("89504e470d0a1a0a0000") << "neither a song file nor music data";
    // What editors elsewhere make of a song file: a byte order mark and CR LF line ends read,
    // but a carriage return within a line, or a mark before something else, does not.
    QTest::newRow("carriage return inside a line") << QByteArray(good).replace(
        "Tempo 5\n", "Tempo 5\r5\n") << "line 4: a carriage return inside a line";
    QTest::newRow("byte order mark before garbage")
        << "\xEF\xBB\xBF" + QByteArray::fromHex("89504e470d0a1a0a0000")
        << "neither a song file nor music data";
    QTest::newRow("byte order mark alone")
        << QByteArray("\xEF\xBB\xBF") << "neither a song file nor music data";
    QTest::newRow("CR LF file cut short")
        << QByteArray(good).replace("\n", "\r\n").chopped(2) << "the last line has no line feed";
}

void TestComposerFiles::refusedFileLeavesTheSongAsItWas()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    ComposerShown w;
    EnterSomething(*w.form);
    const SongDocument before = w.composer->song();
    const QString path = w.data.filePath("broken.ombrix");
    QVERIFY(WriteFile(path, content));
    const QString text = AnswerBox([&] { QVERIFY(!w.composer->openFile(path)); });
    QVERIFY2(text.contains(path) && text.contains(reason), qPrintable(text));
    QVERIFY(w.composer->song() == before);
    QVERIFY(w.composer->isModified());
    QVERIFY(w.composer->undoHistory().canUndo());
}

void TestComposerFiles::failedSaveNamesTheFileAndKeepsTheOldOne()
{
    ComposerShown w;
    EnterSomething(*w.form);
    // A folder where the song file should go cannot be replaced by it.
    const QString path = w.data.filePath("taken.ombrix");
    QVERIFY(QDir(w.data.path()).mkdir("taken.ombrix"));
    QVERIFY(WriteFile(path + "/inside", "kept"));
    const QString text = AnswerBox([&] { QVERIFY(!w.composer->saveTo(path)); });
    QVERIFY2(text.contains("The song could not be saved.") && text.contains(path)
            && text.contains("directory"),
        qPrintable(text));
    QCOMPARE(ReadFile(path + "/inside"), QByteArray("kept"));
    QVERIFY(w.composer->isModified());
    QCOMPARE(w.form->windowTitle(), QString("Untitled* - Tarnvel Ombrix Tracker v1.87"));
    QCOMPARE(QDir(w.data.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestComposerFiles::opensMusicDataAndSaysWhatItLacks()
{
    ComposerShown w;
    const QString path = w.data.filePath("output.bin");
    const QByteArray twoNotesAndAKeyOff = QByteArray::fromHex("2c01050a14184a944000ff");
    QVERIFY(WriteFile(path, twoNotesAndAKeyOff));
    const QString text = AnswerBox([&] { QVERIFY(w.composer->openFile(path)); });
    QVERIFY2(text.contains("Empty steps before the first event") && text.contains("after the last"),
        qPrintable(text));
    // Its patches are not kept: the box says so.
    QVERIFY2(text.contains("every track comes back with the default patch"), qPrintable(text));
    const SongDocument song = w.composer->song();
    QCOMPARE(w.form->model().cell(3, 0), 40);
    QCOMPARE(w.form->Text1->text(), QString("300"));
    const std::vector<std::uint8_t> rebuilt = BuildSongBytes(song);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(rebuilt.data()), int(rebuilt.size())),
        twoNotesAndAKeyOff);
    // Not a song file: saving asks for one instead of writing over the music data.
    QCOMPARE(w.form->windowTitle(), QString("Untitled* - Tarnvel Ombrix Tracker v1.87"));
}

void TestComposerFiles::unsavedChangesAreAskedFor_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    QTest::newRow("Cancel keeps the window") << int(QMessageBox::Cancel) << false << false;
    QTest::newRow("Discard closes") << int(QMessageBox::Discard) << true << false;
    QTest::newRow("Save saves, then closes") << int(QMessageBox::Save) << true << true;
}

void TestComposerFiles::unsavedChangesAreAskedFor()
{
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    ComposerShown w;
    const QString path = w.data.filePath("a.ombrix");
    QVERIFY(w.composer->saveTo(path));
    EnterSomething(*w.form);
    const QString text
        = AnswerBox([&] { w.form->mnuExit->trigger(); }, QMessageBox::StandardButton(answer));
    QVERIFY2(text.contains("Save them before closing?"), qPrintable(text));
    QCOMPARE(w.form->isVisible(), !closes);
    const SongFileRead onDisk = ReadSongFile(ReadFile(path).toStdString());
    QCOMPARE(onDisk.song.cells == w.composer->song().cells, saved);

    // Nothing unsaved: no question.
    if (!closes) {
        w.composer->saveTo(path);
        w.form->close();
        QVERIFY(!w.form->isVisible());
    }
}

void TestComposerFiles::recoveryCopyFollowsTheSong()
{
    ComposerShown w;
    EnterSomething(*w.form);
    const QDir folder(w.recoveryFolder());
    QTRY_COMPARE_WITH_TIMEOUT(folder.entryList({ "*.ombrix" }, QDir::Files).size(), 1, 2000);
    const QString copy = folder.filePath(folder.entryList({ "*.ombrix" }, QDir::Files).first());
    QCOMPARE(ReadFile(copy), QByteArray(WriteSongFile(w.composer->song()).c_str()));
    RightClickCell(*w.form, 7, 1);
    QTRY_COMPARE_WITH_TIMEOUT(
        ReadFile(copy), QByteArray(WriteSongFile(w.composer->song()).c_str()), 2000);
    // Saved: the copy goes; closed cleanly: nothing of this session is left.
    QVERIFY(w.composer->saveTo(w.data.filePath("s.ombrix")));
    QVERIFY(!QFile::exists(copy));
    RightClickCell(*w.form, 8, 1);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(copy), 2000);
    AnswerBox([&] { w.form->close(); }, QMessageBox::Discard);
    QCOMPARE(folder.entryList(QDir::Files), QStringList());
}

void TestComposerFiles::recoveryCopyOfAnEndedProgramIsRestored()
{
    ComposerShown w;
    const QString folder = w.recoveryFolder();
    QVERIFY(QDir().mkpath(folder));
    SongDocument left;
    left.resize(9);
    left.cell(4, 8) = EncodeNote(5, 5, 1);
    left.tempo.assign(1, '7');
    QVERIFY(WriteFile(folder + "/session-1-2-3.ombrix", WriteSongFile(left).c_str()));
    QVERIFY(WriteFile(folder + "/session-1-2-3.origin", "/songs/level.ombrix"));

    QString text;
    WhileModal<QMessageBox>([&] { w.composer->offerRecovery(); },
        [&](QMessageBox* box) {
            text = box->text();
            box->findChild<QAbstractButton*>("Restore")->click();
        });
    QCOMPARE(text, QString("The program ended without saving the song \"level.ombrix\"."));
    QVERIFY(!SongsDiffer(w.composer->song(), left));
    QCOMPARE(w.form->windowTitle(), QString("level.ombrix* - Tarnvel Ombrix Tracker v1.87"));
    QCOMPARE(w.composer->songFilePath(), QString("/songs/level.ombrix"));
    QVERIFY(!QFile::exists(folder + "/session-1-2-3.ombrix"));
    AnswerBox([&] { w.form->close(); }, QMessageBox::Discard);
}

void TestComposerFiles::buildWritesTheChosenOutputFile()
{
    ComposerShown w;
    ComposerWindow& f = *w.form;
    EnterSomething(f);
    const QString output = w.data.filePath("music/level.bin");
    QVERIFY(QDir(w.data.path()).mkdir("music"));
    WhileModal<QFileDialog>([&] { f.mnuChangeBuildFile->trigger(); },
        [&](QFileDialog* d) { AnswerFileDialog(d, output); });
    QCOMPARE(w.composer->song().outputFile, output.toStdString());

    const QString text = AnswerBox([&] { f.mnuBuildMusic->trigger(); });
    QVERIFY2(text.endsWith("Build Filename: " + output + "\n"), qPrintable(text));
    const std::vector<std::uint8_t> expected = BuildSongBytes(w.composer->song());
    QCOMPARE(ReadFile(output),
        QByteArray(reinterpret_cast<const char*>(expected.data()), int(expected.size())));

    // Kept in the song file, relative to the song's folder.
    QVERIFY(w.composer->saveTo(w.data.filePath("level.ombrix")));
    QVERIFY(ReadFile(w.data.filePath("level.ombrix")).contains("\nOutput music/level.bin\n"));

    // A build that cannot write names the file and the reason, and leaves the old file.
    QVERIFY(QFile::remove(output));
    QVERIFY(QDir(w.data.path()).rmdir("music"));
    const QString failed = AnswerBox([&] { f.mnuBuildMusic->trigger(); });
    QVERIFY2(failed.contains(output) && failed.contains("No such file or directory"),
        qPrintable(failed));

    // Without a choice the build writes output.bin beside the program, and the box names its
    // whole path.
    f.run(SongOutputNameCommand(f.model(), ""));
    const QString beside = QCoreApplication::applicationDirPath() + "/output.bin";
    const QString built = AnswerBox([&] { f.mnuBuildMusic->trigger(); });
    QVERIFY2(built.endsWith("Build Filename: " + beside + "\n"), qPrintable(built));
    QVERIFY(QFile::remove(beside));
}

// A song file may name any file as its output: one that is there and is not music data is
// replaced only when the user says so.
void TestComposerFiles::buildAsksBeforeReplacingWhatIsNoMusicData()
{
    ComposerShown w;
    ComposerWindow& f = *w.form;
    const QString notes = w.data.filePath("notes.txt");
    QVERIFY(WriteFile(notes, "my notes\n"));
    ChangeSong(w, [&](SongDocument& s) { s.outputFile = notes.toStdString(); });

    QString text = AnswerBox([&] { f.mnuBuildMusic->trigger(); }, QMessageBox::No);
    QVERIFY2(text.contains(notes) && text.contains("not music data"), qPrintable(text));
    QCOMPARE(ReadFile(notes), QByteArray("my notes\n"));

    // Yes: the build runs, and its success box follows.
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box)
            (box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)
                                           : box->button(QMessageBox::Ok))
                ->click();
    });
    answer.start();
    f.mnuBuildMusic->trigger();
    answer.stop();
    QCOMPARE(ReadFile(notes), QByteArray::fromHex("0000050a14ff"));

    // Music data there already: replaced without a question.
    text = AnswerBox([&] { f.mnuBuildMusic->trigger(); });
    QVERIFY2(text.contains("Build Filename: " + notes), qPrintable(text));
}

QTEST_MAIN(TestComposerFiles)
#include "tst_composer_files.moc"
