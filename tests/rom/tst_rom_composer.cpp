// Composer mode's "Build" > "Build ROM...": the save dialog offers a name beside the song file,
// the image written is that of the song on screen (grid, settings, patches, title from the
// song file's name), a failure is shown naming the file and nothing is written; classic mode
// has no such item.
#include "../composer/composer_fixture.h"

#include "megadrive/patch_bytes.h"
#include "megadrive/player_image.h"
#include "megadrive/song_rom.h"
#include "song/cell_codes.h"
#include "songfile/song_patches.h"

#include <QMenu>
#include <QTest>

#include <fstream>

namespace {

std::vector<std::uint8_t> FileBytes(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

QAction* BuildRomItem(ComposerWindow& form) { return form.findChild<QAction*>("mnuBuildRom"); }

// A short tune on tracks 1 and 3, Tempo 6, and a patch of its own on track 3.
void WriteTune(ComposerWindow& composer)
{
    ChangeSong(composer, [](SongDocument& s) {
        s.resize(6);
        s.tempo = std::to_string(6); // (GCC 12 warns wrongly of a text copied over itself)
        s.cell(0, 0) = EncodeNote(4, 5, 0);
        s.cell(2, 1) = EncodeNote(5, 0, 1);
        s.cell(0, 4) = kCellKeyOff;
        FmPatch bright;
        bright.operators = kDefaultPatch.operators;
        bright.algorithm = 7;
        bright.feedback = 3;
        SetSongPatch(s, 2, bright);
    });
}

// Runs "Build ROM...", answering its dialog with `path`; the text of a problem box, if any.
// What the box after a success says goes to `written`.
QString BuildRomTo(ComposerWindow& form, const QString& path, QString* offered = nullptr,
    QString* written = nullptr)
{
    QString problem;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* box = dynamic_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (box->text().contains("already exists")) { // the dialog's question: replace it
                box->button(QMessageBox::Yes)->click();
                return;
            }
            if (box->objectName() == "RomWrittenBox") {
                if (written)
                    *written = box->text();
            } else {
                problem = box->text();
            }
            box->close();
        }
    });
    WhileModal<QFileDialog>([&] { BuildRomItem(form)->trigger(); },
        [&](QFileDialog* dialog) {
            QCOMPARE(dialog->objectName(), QString("RomDialog"));
            if (offered)
                *offered = dialog->selectedFiles().value(0);
            watch.start();
            AnswerFileDialog(dialog, path);
        });
    if (!QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }))
        problem += "a box stayed open";
    return problem;
}

} // namespace

class TestRomComposer : public QObject {
    Q_OBJECT

private slots:
    void itemInTheBuildMenu();
    void buildsTheSongOnScreen();
    void untitledSongHasTheDefaultTitle();
    void failureNamesTheFileAndWritesNothing();
};

void TestRomComposer::itemInTheBuildMenu()
{
    ComposerShown w;
    QAction* item = BuildRomItem(*w.form);
    QVERIFY(item);
    QCOMPARE(item->text(), QString("Build ROM..."));
    const QList<QAction*> items = w.form->mnuBuild->actions();
    QCOMPARE(items.indexOf(item), items.indexOf(w.form->mnuBuildMusic) + 1);
    QVERIFY(item->isVisible());
}

void TestRomComposer::buildsTheSongOnScreen()
{
    ComposerShown w;
    QTemporaryDir dir;
    WriteTune(*w.composer);
    QVERIFY(w.composer->saveTo(dir.filePath("Night Drive.ombrix")));

    QString offered;
    QString written;
    QCOMPARE(BuildRomTo(*w.form, dir.filePath("night"), &offered, &written), QString());
    // The success is told, with the whole path of the image.
    QVERIFY2(written.contains(dir.filePath("night.md")), qPrintable(written));
    QCOMPARE(QFileInfo(offered).absoluteFilePath(), dir.filePath("Night Drive.md"));
    const std::vector<std::uint8_t> rom = FileBytes(dir.filePath("night.md"));
    QCOMPARE(rom,
        BuildSongRom(w.composer->song(), dir.filePath("Night Drive.ombrix").toStdString()).bytes);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(rom.data()) + 0x120, 11),
        QByteArray("NIGHT DRIVE"));
    // Track 3's own patch, where the player loads it.
    const std::size_t patch3 = PlayerImage().size() + kSongPatchesOffset + 2 * kPatchByteCount;
    QCOMPARE(rom[patch3 + 28], std::uint8_t(3 << 3 | 7));
    // The song's own music bytes: Tempo 6.
    QCOMPARE(rom[PlayerImage().size() + kSongMusicOffset + 2], std::uint8_t(6));
}

void TestRomComposer::untitledSongHasTheDefaultTitle()
{
    ComposerShown w;
    QTemporaryDir dir;
    WriteTune(*w.composer);
    QCOMPARE(BuildRomTo(*w.form, dir.filePath("tune.md")), QString());
    const std::vector<std::uint8_t> rom = FileBytes(dir.filePath("tune.md"));
    QCOMPARE(rom, BuildSongRom(w.composer->song(), "").bytes);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(rom.data()) + 0x120, 19),
        QByteArray("TARNVEL OMBRIX SONG"));
}

void TestRomComposer::failureNamesTheFileAndWritesNothing()
{
    ComposerShown w;
    QTemporaryDir dir;
    WriteTune(*w.composer);
    // A full disk: a link to the device that is always full, written in place through it.
    const QString full = dir.filePath("full.md");
    QVERIFY(QFile::link("/dev/full", full));
    const QString noSpace = BuildRomTo(*w.form, full);
    QVERIFY2(noSpace.startsWith("Cannot write \"") && noSpace.endsWith("No space left on device"),
        qPrintable(noSpace));
    QVERIFY(QFile::remove(full));
    // (A patch line that no patch can be read from no longer reaches the window: the song
    // file is refused when it is opened, tst_instrument_editing.)
    QVERIFY(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

QTEST_MAIN(TestRomComposer)
#include "tst_rom_composer.moc"
