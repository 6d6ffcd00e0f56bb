// One table of Tempo texts, each built through every way a build is made: "Build Music Data!"
// on the classic window with the text typed and not yet confirmed, ombrix-music build and rom
// on a song file, a song built in memory (composer mode's build, Play and the structured view),
// and composer mode's Build ROM. Every way writes the same bytes.
#include "../buildmenu/build_menu_fixture.h"
#include "../test_files.h"
#include "../tool_run.h"

#include "megadrive/song_rom.h"
#include "playback/window/document_song.h"
#include "songfile/song_build.h"
#include "songfile/song_document.h"

#include <QTemporaryDir>

namespace {

// The worked example's grid: C3 and F#2 on step 0 (tracks 1 and 4), a key-off on track 1 at
// step 2, four steps, Intro 300.
constexpr const char* kCells = "0:0:49 0:3:40 2:0:129";
const QByteArray kWords = QByteArray::fromHex("184a944000ff");
const QByteArray kIntro = QByteArray::fromHex("2c01");

SongDocument Song(const QString& tempo)
{
    SongDocument song;
    song.intro = "300";
    song.tempo = tempo.toStdString();
    song.resize(4);
    song.cell(0, 0) = 49;
    song.cell(3, 0) = 40;
    song.cell(0, 2) = 129;
    return song;
}

QByteArray SongFileText(const QString& tempo)
{
    return "Tarnvel Ombrix Song 1\nIntro 300\nBreaks 4\nTempo " + tempo.toUtf8()
        + "\nLength 4\nView 0\nCursor 0 0\n0 C3 . . F#2 . .\n2 off . . . . .\nEnd\n";
}

QByteArray Bytes(const std::vector<std::uint8_t>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// Whether a ROM holds the music data file whole.
bool Holds(const QByteArray& rom, const QByteArray& music) { return rom.contains(music); }

} // namespace

class TestEveryBuildPath : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { RemoveOutput(); }
    void cleanup() { RemoveOutput(); }

    void sameBytesEverywhere_data()
    {
        QTest::addColumn<QString>("tempo");
        QTest::addColumn<QByteArray>("tempoBytes");
        const struct {
            const char* text;
            const char* bytes;
        } rows[] = {
            { "5", "050a14" },
            { "64", "000000" },
            { "0", "000000" },
            { "", "000000" },
            { "abc", "000000" },
            { "12.7", "0d1933" },
            { "2.5", "02050a" },
            { "0.6", "010102" },
            { "64.0", "000000" },
            { "100", "000000" },
            { "-3", "010204" },
            { "63.9", "3f7efc" },
            // Bytes that would say another tempo (a T of 0 reads as 64, a T of 64 would be
            // slower than 63.9's): the Tempo rule runs first.
            { "0.3", "010204" },
            { "0.4", "010204" },
            { "0.5", "010204" },
            { "63.5", "3f7efc" },
            { "63.7", "3f7efc" },
        };
        for (const auto& row : rows)
            QTest::newRow(*row.text ? row.text : "empty")
                << QString(row.text) << QByteArray::fromHex(row.bytes);
    }

    void sameBytesEverywhere()
    {
        QFETCH(QString, tempo);
        QFETCH(QByteArray, tempoBytes);
        const QByteArray expected = kIntro + tempoBytes + kWords;

        // The classic window, the text typed into the focused field and the menu chosen.
        {
            Form1 form;
            form.show();
            form.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&form));
            SetSong(form, 4, kCells);
            form.Text1->setText("300");
            form.Text3->setFocus();
            form.Text3->selectAll();
            QTest::keyClick(form.Text3, Qt::Key_Backspace);
            QTest::keyClicks(form.Text3, tempo);
            QCOMPARE(form.Text3->text(), tempo);
            BuildFromMenu(form);
            QCOMPARE(OutputBytes().toHex(' '), expected.toHex(' '));
        }

        // The tool, on a song file.
        QTemporaryDir dir;
        QVERIFY(WriteFile(dir.filePath("song.ombrix"), SongFileText(tempo)));
        ToolRun run = RunOmbrixMusic({ "build", "song.ombrix", "-o", "music.bin" }, dir.path());
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QCOMPARE(ReadFile(dir.filePath("music.bin")).toHex(' '), expected.toHex(' '));
        run = RunOmbrixMusic({ "rom", "song.ombrix", "-o", "song.md" }, dir.path());
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QVERIFY(Holds(ReadFile(dir.filePath("song.md")), expected));

        // A song in memory: composer mode's build and structured view, Play, Build ROM.
        const SongDocument song = Song(tempo);
        QCOMPARE(Bytes(BuildSongBytes(song)).toHex(' '), expected.toHex(' '));
        const PlaybackSong played = SongFromDocument(song);
        QCOMPARE(played.file.header.intro, 300);
        for (std::size_t i = 0; i < 3; ++i)
            QCOMPARE(played.file.header.tempo[i], int(std::uint8_t(tempoBytes[qsizetype(i)])));
        const RomResult rom = BuildSongRom(song, "");
        QVERIFY2(rom.ok, rom.error.c_str());
        QVERIFY(Holds(Bytes(rom.bytes), expected));
    }
};

QTEST_MAIN(TestEveryBuildPath)
#include "tst_every_build_path.moc"
