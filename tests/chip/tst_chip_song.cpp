// Songs of the whole chip: the song file's version 2 read and written back byte for byte and
// refused where it breaks its form, the composer's model with the PSG and sample tracks and
// their commands, and ombrix-music rendering such a song file through the chip's sequencer.
#include "chip_render.h"

#include "audio_analysis.h"
#include "chip/cell_values.h"
#include "chip/psg.h"
#include "composer/model/chip_commands.h"
#include "composer/model/song_commands.h"
#include "composer/model/song_editor.h"
#include "composer/model/song_model_file.h"
#include "editor/grid_commands.h"
#include "song/cell_codes.h"
#include "songfile/chip_song_build.h"
#include "songfile/sample_lines.h"
#include "songfile/song_file.h"
#include "tool_run.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every part of version 2: two samples and a kit, FM volume and effects, the PSG tracks with
// their notes and volumes, noise modes, a sample note, the cursor on the effects row.
const char* const kChipSong = "Tarnvel Ombrix Song 2\n"
                              "Intro 0\n"
                              "Breaks 4\n"
                              "Tempo 6\n"
                              "Length 8\n"
                              "Sample 4 gICAfw== Kick\n"
                              "Sample 5 AQIDBAU=\n"
                              "Kit C3 0 D#3 1\n"
                              "View 0\n"
                              "Cursor 2 11\n"
                              "0 C4v20x047 . . . . . A4v3 . . C4nw0 C3\n"
                              "1 .x120 . . . . . A5 . . off .\n"
                              "3 . . . . . off off . E6x302 C4np3 D#3\n"
                              "7 . . . . . . .v15 . . . .\n"
                              "End\n";

QString Text(const std::string& s) { return QString::fromStdString(s); }

} // namespace

class TestChipSong : public QObject {
    Q_OBJECT

private slots:
    void versionTwoReadsAndSavesBack();
    void songsWithoutTheChipStayVersionOne();
    void brokenVersionTwoLinesAreRefused_data();
    void brokenVersionTwoLinesAreRefused();
    void modelHoldsTheChipTracksAndColumns();
    void chipCommandsUndo();
    void toolRendersASongFileThroughTheChip();
};

void TestChipSong::versionTwoReadsAndSavesBack()
{
    const SongFileRead read = ReadSongFile(kChipSong);
    QVERIFY2(read.ok, read.errorText().c_str());
    const SongDocument& song = read.song;
    QVERIFY(song.chip.tracks);
    QCOMPARE(song.chip.samples.size(), std::size_t(2));
    QCOMPARE(song.chip.samples[0].name, std::string("Kick"));
    QCOMPARE(song.chip.samples[0].data, (std::vector<std::uint8_t> { 0x80, 0x80, 0x80, 0x7F }));
    QCOMPARE(song.chip.samples[1].name, std::string());
    QCOMPARE(song.chip.kit, (DrumKit { { KitKey(3, 0), 0 }, { KitKey(3, 3), 1 } }));
    QCOMPARE(song.cell(0, 0), EncodeNote(4, 0, 0));
    QCOMPARE(VolumeOfValue(song.chip.value(ChipColumn::Volume, 0, 0)), std::int16_t(20));
    QCOMPARE(EffectOfValue(song.chip.value(ChipColumn::Effect, 0, 0)),
        (Effect { EffectKind::Arpeggio, 0x47 }));
    QCOMPARE(song.chip.note(0, 0), EncodeNote(4, 5, 0)); // PSG 1: A4
    QCOMPARE(NoiseOfValue(song.chip.value(ChipColumn::Noise, 9, 0)),
        (NoiseMode { true, NoiseRate::High }));
    QCOMPARE(NoiseOfValue(song.chip.value(ChipColumn::Noise, 9, 3)),
        (NoiseMode { false, NoiseRate::Tone3 }));
    QCOMPARE(song.chip.note(4, 3), EncodeNote(3, 1, 1)); // Samples: D#3
    QCOMPARE(VolumeOfValue(song.chip.value(ChipColumn::Volume, 6, 7)), std::int16_t(15));
    QCOMPARE(song.cursorRow, 11);
    QCOMPARE(WriteSongFile(song), std::string(kChipSong));

    // The model reads it with eleven tracks and writes the same bytes.
    const SongModelRead model = ReadSongModel(kChipSong);
    QVERIFY(model.ok);
    QCOMPARE(WriteSongModel(model.model), std::string(kChipSong));

    // A megabyte of samples in one line saves back too.
    SongDocument big = song;
    big.chip.samples.push_back({ "Long", std::vector<std::uint8_t>(kMaxSampleBytes, 0x42) });
    const std::string text = WriteSongFile(big);
    const SongFileRead again = ReadSongFile(text);
    QVERIFY2(again.ok, again.errorText().c_str());
    QVERIFY(again.song == big);
}

void TestChipSong::songsWithoutTheChipStayVersionOne()
{
    SongDocument song;
    song.resize(3);
    song.cell(2, 1) = EncodeNote(3, 0, 0);
    const std::string text = WriteSongFile(song);
    QVERIFY(text.rfind("Tarnvel Ombrix Song 1\n", 0) == 0);
    QVERIFY(!UsesWholeChip(song));
    // One volume makes it a song of the whole chip.
    song.chip.setValue(ChipColumn::Volume, 2, 1, VolumeValue(10));
    QVERIFY(UsesWholeChip(song));
    const std::string chip = WriteSongFile(song);
    QVERIFY(chip.rfind("Tarnvel Ombrix Song 2\n", 0) == 0);
    QVERIFY(chip.find("\n1 . . C3v10 . . . . . . . .\n") != std::string::npos);
    // A version 1 file never reads the chip's lines: a Sample line there is a newer fact.
    const SongFileRead v1 = ReadSongFile("Tarnvel Ombrix Song 1\nIntro 0\nBreaks 4\nTempo "
                                         "5\nLength 1\nSample 1 AA==\nView 0\nCursor 0 0\nEnd\n");
    QVERIFY(v1.ok);
    QVERIFY(v1.song.chip.samples.empty());
    QVERIFY(v1.warning.find("skipped 1 line") == 0);
}

void TestChipSong::brokenVersionTwoLinesAreRefused_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FM volume beyond 127")
        << "0 C4v128 . . . . . . . . . ."
        << "step 0, track 1: volume 128 is beyond this track's 0 to 127";
    QTest::newRow("PSG volume beyond 15")
        << "0 . . . . . . A4v16 . . . ."
        << "step 0, PSG 1: volume 16 is beyond this track's 0 to 15";
    QTest::newRow("a volume on the samples") << "0 . . . . . . . . . . C3v1"
                                             << "step 0, Samples: the sample track takes no volume";
    QTest::newRow("a leading zero")
        << "0 C4v07 . . . . . . . . . ."
        << "step 0, track 1: the volume in C4v07 is not a plain whole number";
    QTest::newRow("a noise mode off the noise track")
        << "0 . . . . . . A4nw0 . . . ."
        << "step 0, PSG 1: only the noise track takes a noise mode";
    QTest::newRow("a PSG note below A2")
        << "0 . . . . . . . G#2 . . ."
        << "step 0, PSG 2: G#2 is below the PSG's lowest note, A2 (its divider would exceed 1023)";
    QTest::newRow("a noise note below A2 on tone 3")
        << "0 . . . . . . . . . C1np3 ."
        << "step 0, Noise: C1 is below the PSG's lowest note, A2 (its divider would exceed 1023)";
    QTest::newRow("no effect") << "0 C4xZ12 . . . . . . . . . ."
                               << "step 0, track 1: C4xZ12 holds no effect after its x (a letter "
                                  "and two hexadecimal digits)";
    QTest::newRow("parts out of order")
        << "0 C4x120v3 . . . . . . . . . ."
        << "step 0, track 1: C4x120v3 is not a cell (a note, then v, x and n parts in that order)";
    QTest::newRow("six cells")
        << "0 C4 . . . . ."
        << "step 0 has 6 cells (eleven cells follow the step, one space apart)";
}

void TestChipSong::brokenVersionTwoLinesAreRefused()
{
    QFETCH(QString, line);
    QFETCH(QString, reason);
    const std::string head
        = "Tarnvel Ombrix Song 2\nIntro 0\nBreaks 4\nTempo 6\nLength 8\nView 0\nCursor 2 11\n";
    const SongFileRead read = ReadSongFile(head + line.toStdString() + "\nEnd\n");
    QVERIFY(!read.ok);
    QCOMPARE(read.line, 8);
    QCOMPARE(Text(read.reason), reason);

    // And the facts of samples and kit, each refused at its line.
    struct Case {
        const char* fact;
        const char* reason;
    };
    static const Case facts[] = {
        { "Sample 4 gICA", "Sample's bytes are not the base64 of 4 bytes" },
        { "Sample 4 gICAfw==",
            "Sample's bytes are not the base64 of 4 bytes" }, // a name of nothing: below
        { "Sample 2 gIB=", "Sample's bytes are not the base64 of 2 bytes" },
        { "Sample 0 ", "Sample does not begin with its size in bytes (1 to 1048576)" },
        { "Kit C3 0", "Kit: 0 is not one of the song's 0 samples" },
        { "Kit H3 0", "Kit: H3 is not a note" },
    };
    if (QTest::currentDataTag() != QString("six cells"))
        return;
    for (const Case& c : facts) {
        std::string fact = c.fact;
        if (fact == "Sample 4 gICAfw==")
            fact = "Sample 4 gICAfx=="; // unused bits set: not the one way it is written
        const SongFileRead bad
            = ReadSongFile("Tarnvel Ombrix Song 2\nIntro 0\nBreaks 4\nTempo 6\nLength 8\n" + fact
                + "\nView 0\nCursor 2 11\nEnd\n");
        QVERIFY2(!bad.ok, c.fact);
        QCOMPARE(bad.line, 6);
        QCOMPARE(Text(bad.reason), QString(c.reason));
    }
    const SongFileRead order
        = ReadSongFile("Tarnvel Ombrix Song 2\nIntro 0\nBreaks 4\nTempo 6\nLength 8\nSample 1 "
                       "AA==\nKit D3 0 C3 0\nView 0\nCursor 2 12\nEnd\n");
    QCOMPARE(Text(order.reason), QString("Kit: the notes stand in order, each once"));
    const SongFileRead row = ReadSongFile(
        "Tarnvel Ombrix Song 2\nIntro 0\nBreaks 4\nTempo 6\nLength 8\nView 0\nCursor 2 12\nEnd\n");
    QCOMPARE(Text(row.reason),
        QString("Cursor row 12 is not a row (0 to 10 the tracks, 11 the effects row)"));
}

void TestChipSong::modelHoldsTheChipTracksAndColumns()
{
    const SongModelRead read = ReadSongModel(kChipSong);
    const SongModel& model = read.model;
    QCOMPARE(model.trackCount(), 11);
    const TrackKind kinds[] = { TrackKind::Fm, TrackKind::Fm, TrackKind::Fm, TrackKind::Fm,
        TrackKind::Fm, TrackKind::Fm, TrackKind::PsgTone, TrackKind::PsgTone, TrackKind::PsgTone,
        TrackKind::Noise, TrackKind::Samples };
    for (std::int32_t t = 0; t < 11; ++t)
        QCOMPARE(model.track(t).kind, kinds[t]);
    QCOMPARE(model.effectsRow(), 11);
    QCOMPARE(model.cell(0, 0, CellColumn::Volume), VolumeValue(20));
    QCOMPARE(model.cell(8, 3, CellColumn::Effect), EffectValue({ EffectKind::Portamento, 2 }));
    QCOMPARE(model.cell(9, 3, CellColumn::Noise), NoiseValue({ false, NoiseRate::Tone3 }));
    QCOMPARE(model.samples().size(), std::size_t(2));

    // Built for the sequencer: eleven tracks of their kinds, a step of Tempo's 6 ticks.
    const ChipSong chip = ChipSongOf(SongDocumentOf(model));
    QCOMPARE(chip.ticksPerStep, 6);
    QCOMPARE(chip.tracks.size(), std::size_t(11));
    QCOMPARE(chip.tracks[6].kind, TrackKind::PsgTone);
    QCOMPARE(chip.tracks[6].channel, 0);
    QCOMPARE(chip.tracks[0].cells[0].volume, std::int16_t(20));
    QCOMPARE(chip.tracks[10].cells[3].note, CellNote::Note);
    QCOMPARE(chip.tracks[10].cells[3].semitone, std::int8_t(3));
}

void TestChipSong::chipCommandsUndo()
{
    // An FM-only song gets the five tracks, a volume, an effect, a noise mode and a sample,
    // each one undo step; undone, the song is as it was.
    SongEditor editor;
    const SongModel before = editor.model();
    QCOMPARE(before.trackCount(), 6);
    editor.run(SongChipTracksCommand(editor.model()));
    QCOMPARE(editor.model().trackCount(), 11);
    QVERIFY(!SongChipTracksCommand(editor.model()).acts());
    editor.run(SongNoteCommand(editor.model(), EncodeNote(3, 0, 0)));
    editor.run(SongCellValueCommand(editor.model(), 6, 0, CellColumn::Volume, VolumeValue(4)));
    editor.run(SongCellValueCommand(
        editor.model(), 0, 0, CellColumn::Effect, EffectValue({ EffectKind::Vibrato, 0x63 })));
    editor.run(SongCellValueCommand(
        editor.model(), 9, 0, CellColumn::Noise, NoiseValue({ false, NoiseRate::Low })));
    editor.run(
        SongSamplesCommand(editor.model(), { { "Kick", { 1, 2, 3 } } }, { { KitKey(3, 0), 0 } }));
    const SongModel after = editor.model();
    QCOMPARE(after.cell(6, 0, CellColumn::Volume), VolumeValue(4));
    QCOMPARE(after.samples().size(), std::size_t(1));
    // Saved and read back, the song is the same.
    const SongModelRead reread = ReadSongModel(WriteSongModel(after));
    QVERIFY(reread.ok);
    QVERIFY(reread.model.sameSong(after));
    for (int i = 0; i < 6; ++i)
        editor.undo();
    QVERIFY(editor.model().sameSong(before));
    for (int i = 0; i < 6; ++i)
        editor.redo();
    QVERIFY(editor.model().sameSong(after));

    // The PSG tracks refuse the notes below A2, with the reason; the FM ones take them.
    QCOMPARE(Text(NoteRefusal(after, 6, EncodeNote(2, 2, 0))),
        QString("E2 is below the PSG's lowest note, A2 (its divider would exceed 1023)"));
    QVERIFY(NoteRefusal(after, 6, EncodeNote(2, 5, 0)).empty());
    QVERIFY(NoteRefusal(after, 0, EncodeNote(0, 0, 0)).empty());
    QVERIFY(NoteRefusal(after, 6, kCellKeyOff).empty());
    // The piano, keys and MIDI enter nothing there: the note command refuses it.
    editor.run(SongKeyCommand(editor.model(), kKeyDown, 0)); // from track 1 ...
    while (editor.model().view().cursorRow < 6)
        editor.run(SongKeyCommand(editor.model(), kKeyDown, 0)); // ... down to PSG 1
    QVERIFY(!SongNoteCommand(editor.model(), EncodeNote(2, 4, 1)).acts()); // G#2
    QVERIFY(SongNoteCommand(editor.model(), EncodeNote(2, 5, 0)).acts()); // A2
}

void TestChipSong::toolRendersASongFileThroughTheChip()
{
    // A song file of PSG 2 holding A4 from step 0, a key-off at step 4: ombrix-music wav plays it
    // at the divider's pitch, silent after; vgm writes the PSG's commands.
    QTemporaryDir dir;
    QFile f(dir.filePath("psg.ombrix"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("Tarnvel Ombrix Song 2\nIntro 0\nBreaks 4\nTempo 15\nLength 5\nView 0\nCursor 0 0\n"
            "0 . . . . . . . A4 . . .\n4 . . . . . . . off . . .\nEnd\n");
    f.close();
    const ToolRun wav = RunOmbrixMusic({ "wav", "psg.ombrix", "-o", "psg.wav" }, dir.path());
    QVERIFY2(wav.status == 0, qPrintable(wav.err));
    QFile w(dir.filePath("psg.wav"));
    QVERIFY(w.open(QIODevice::ReadOnly));
    const QByteArray bytes = w.readAll();
    const std::vector<double> left
        = LeftChannel(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())));
    QCOMPARE(left.size(), std::size_t(5 * 15 * 735));
    const double expected = PsgFrequency(PsgNoteDivider(4, 9).divider);
    const double heard = PeakWithin(Stretch(left, 0.1, 0.8), expected * 0.95, expected * 1.05);
    QVERIFY2(std::abs(Cents(heard, expected)) < 2, qPrintable(QString::number(heard)));
    QVERIFY(LevelDb(Stretch(left, 4 * 0.25 + 0.02, 0.2)) < -60);
    const ToolRun vgm = RunOmbrixMusic({ "vgm", "psg.ombrix", "-o", "psg.vgm" }, dir.path());
    QCOMPARE(vgm.status, 0);
    QFile v(dir.filePath("psg.vgm"));
    QVERIFY(v.open(QIODevice::ReadOnly));
    const QByteArray vgmBytes = v.readAll();
    const int d = PsgNoteDivider(4, 9).divider;
    QVERIFY(vgmBytes.contains(QByteArray { "\x50", 1 } + char(0xA0 | (d & 15))
        + QByteArray { "\x50", 1 } + char(d >> 4)));
}

QTEST_GUILESS_MAIN(TestChipSong)
#include "tst_chip_song.moc"
