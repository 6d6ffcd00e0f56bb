// The composer's block edits without a window: every command applied, undone to exactly the
// song, view and selection before, and redone; what each writes; the clipboard's text read back
// and foreign text refused; the song's length limit; the loop step in the song file.
#include "chip/cell_values.h"
#include "composer/model/cell_clipboard.h"
#include "composer/model/chip_commands.h"
#include "composer/model/song_block_commands.h"
#include "composer/model/song_commands.h"
#include "composer/model/song_editor.h"
#include "composer/model/song_model_file.h"

#include "editor/grid_commands.h"
#include "song/cell_codes.h"
#include "songfile/song_file.h"

#include <QTest>

#include <functional>

namespace {

const std::int32_t kC3 = EncodeNote(3, 0, 0);
const std::int32_t kE3 = EncodeNote(3, 2, 0);

// A song of `length` steps read from a song file's step lines, the cursor at `step`, `row`.
SongModel SongOf(std::int32_t length, const std::string& steps, std::int32_t step = 0,
    std::int32_t row = 0, std::int32_t loop = SongModel::kNoLoop)
{
    std::string text = std::string(kSongFileFirstLine) + "\nIntro 0\nBreaks 4\nTempo 5\nLength "
        + std::to_string(length) + "\n";
    if (loop != SongModel::kNoLoop)
        text += "Loop " + std::to_string(loop) + "\n";
    const std::int32_t first = std::max(0, step - 15);
    text += "View " + std::to_string(first) + "\nCursor " + std::to_string(step) + " "
        + std::to_string(row) + "\n" + steps + "End\n";
    SongModelRead read = ReadSongModel(text);
    if (!read.ok)
        qFatal("%s", read.errorText().c_str());
    return read.model;
}

SongModel Selected(SongModel song, SongSelection selection)
{
    song.apply(SongSelectCommand(song, selection));
    return song;
}

// Six steps: a scale on track 1, a chord on step 0, a key-off, a last note near the top.
SongModel Tune(std::int32_t step = 0, std::int32_t row = 0)
{
    return SongOf(8,
        "0 C3 E3 G3 . . .\n"
        "1 D3 . . . . .\n"
        "2 E3 . . off . .\n"
        "3 F#3 . . . . B7\n"
        "5 C0 . . . . .\n",
        step, row, 4);
}

using Edit = std::function<BlockEdit(const SongModel&)>;

} // namespace

Q_DECLARE_METATYPE(SongModel)
Q_DECLARE_METATYPE(Edit)

class TestSongBlockCommands : public QObject {
    Q_OBJECT

private slots:
    void editsApplyUndoAndRedo_data();
    void editsApplyUndoAndRedo();
    void refusedEditsLeaveTheSong_data();
    void refusedEditsLeaveTheSong();
    void clipboardTextPastesIntoAnotherSong();
    void foreignClipboardTextIsRefused_data();
    void foreignClipboardTextIsRefused();
    void chipColumnsAreEditedAndUndone();
    void selectionIsHeldToTheSong();
    void loopStepIsKeptInTheSongFile();
};

void TestSongBlockCommands::editsApplyUndoAndRedo_data()
{
    QTest::addColumn<SongModel>("song");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("stepsAfter"); // the song file's last lines
    QTest::addColumn<int>("count");

    const auto copyOf = [](const SongModel& from) { return SongCopyText(from); };
    const SongModel block = Selected(Tune(), { 0, 3, 0, 2 });
    const std::string blockText = copyOf(block);
    const auto paste = [](std::string text, bool mix) {
        return Edit([=](const SongModel& m) { return SongPasteCommand(m, text, mix); });
    };
    const auto transpose = [](std::int32_t by) {
        return Edit([=](const SongModel& m) { return SongTransposeCommand(m, by); });
    };
    const Edit insert = [](const SongModel& m) { return SongInsertStepsCommand(m); };
    const Edit remove = [](const SongModel& m) { return SongRemoveStepsCommand(m); };

    QTest::newRow("cut a block") << block << Edit([](const SongModel& m) {
        return SongClearBlockCommand(m);
    }) << "Cursor 0 0\n0 . . G3 . . .\n2 . . . off . .\n3 F#3 . . . . B7\n5 C0 . . . . .\nEnd\n"
                                 << 0;
    QTest::newRow("cut the cursor cell")
        << Tune(3, 5) << Edit([](const SongModel& m) { return SongClearBlockCommand(m); })
        << "Cursor 3 5\n0 C3 E3 G3 . . .\n1 D3 . . . . .\n2 E3 . . off . .\n3 F#3 . . . . .\n"
           "5 C0 . . . . .\nEnd\n"
        << 0;
    QTest::newRow("paste over cells, growing the song")
        << Tune(6, 3) << paste(blockText, false)
        << "Cursor 6 3\n0 C3 E3 G3 . . .\n1 D3 . . . . .\n2 E3 . . off . .\n3 F#3 . . . . B7\n"
           "5 C0 . . . . .\n6 . . . C3 E3 .\n7 . . . D3 . .\n8 . . . E3 . .\nEnd\n"
        << 0;
    QTest::newRow("paste mix fills only empty cells")
        << Tune(1, 0) << paste(blockText, true)
        << "Cursor 1 0\n0 C3 E3 G3 . . .\n1 D3 E3 . . . .\n2 E3 . . off . .\n3 F#3 . . . . B7\n"
           "5 C0 . . . . .\nEnd\n"
        << 0;
    QTest::newRow("paste cut off at the last track")
        << Tune(0, 5) << paste(blockText, false)
        << "Cursor 0 5\n0 C3 E3 G3 . . C3\n1 D3 . . . . D3\n2 E3 . . off . E3\n3 F#3 . . . . B7\n"
           "5 C0 . . . . .\nEnd\n"
        << 1;
    QTest::newRow("paste of empty cells clears")
        << Tune(0, 1) << paste("Tarnvel Ombrix Cells 1\nSize 2 1\nEnd\n", false)
        << "Cursor 0 1\n0 C3 . G3 . . .\n1 D3 . . . . .\n2 E3 . . off . .\n3 F#3 . . . . B7\n"
           "5 C0 . . . . .\nEnd\n"
        << 0;
    QTest::newRow("transpose a semitone up")
        << Selected(Tune(), { 0, 8, 0, 6 }) << transpose(1)
        << "Cursor 0 0\n0 C#3 F3 G#3 . . .\n1 D#3 . . . . .\n2 F3 . . off . .\n3 G3 . . . . B7\n"
           "5 C#0 . . . . .\nEnd\n"
        << 1;
    QTest::newRow("transpose an octave down")
        << Selected(Tune(), { 0, 8, 0, 6 }) << transpose(-12)
        << "Cursor 0 0\n0 C2 E2 G2 . . .\n1 D2 . . . . .\n2 E2 . . off . .\n3 F#2 . . . . B6\n"
           "5 C0 . . . . .\nEnd\n"
        << 1;
    QTest::newRow("transpose the cursor cell")
        << Tune(1, 0) << transpose(-1)
        << "Cursor 1 0\n0 C3 E3 G3 . . .\n1 C#3 . . . . .\n2 E3 . . off . .\n3 F#3 . . . . B7\n"
           "5 C0 . . . . .\nEnd\n"
        << 0;
    QTest::newRow("insert a step, the loop moving with the song")
        << Tune(1, 2) << insert
        << "Loop 5\nView 0\nCursor 1 2\n0 C3 E3 G3 . . .\n2 D3 . . . . .\n3 E3 . . off . .\n"
           "4 F#3 . . . . B7\n6 C0 . . . . .\nEnd\n"
        << 0;
    QTest::newRow("insert on a selection's tracks")
        << Selected(Tune(), { 1, 2, 0, 1 }) << insert
        << "Cursor 0 0\n0 C3 E3 G3 . . .\n2 . . . off . .\n3 D3 . . . . B7\n4 E3 . . . . .\n"
           "5 F#3 . . . . .\n7 C0 . . . . .\nEnd\n"
        << 0;
    QTest::newRow("remove a step")
        << Tune(0, 0) << remove
        << "Loop 3\nView 0\nCursor 0 0\n0 D3 . . . . .\n1 E3 . . off . .\n2 F#3 . . . . B7\n"
           "4 C0 . . . . .\nEnd\n"
        << 0;
    QTest::newRow("remove a selection's steps on its tracks")
        << Selected(Tune(), { 0, 2, 1, 3 }) << remove
        << "Cursor 0 0\n0 C3 . . off . .\n1 D3 . . . . .\n2 E3 . . . . .\n3 F#3 . . . . B7\n"
           "5 C0 . . . . .\nEnd\n"
        << 0;
    QTest::newRow("remove the last steps of the song")
        << Selected(Tune(), { 3, 10, 0, 6 }) << remove
        << "Loop 3\nView 0\nCursor 0 0\n0 C3 E3 G3 . . .\n1 D3 . . . . .\n2 E3 . . off . .\nEnd\n"
        << 0;
    QTest::newRow("loop step set")
        << Tune() << Edit([](const SongModel& m) { return SongLoopCommand(m, 2); })
        << "Cursor 0 0\n0 C3 E3 G3 . . .\n1 D3 . . . . .\n2 E3 . . off . .\n3 F#3 . . . . B7\n"
           "5 C0 . . . . .\nEnd\n"
        << 0;
}

void TestSongBlockCommands::editsApplyUndoAndRedo()
{
    QFETCH(SongModel, song);
    QFETCH(Edit, edit);
    QFETCH(QString, stepsAfter);
    QFETCH(int, count);

    SongEditor editor;
    editor.replaceSong(song);
    const SongModel before = editor.model();
    const BlockEdit made = edit(before);
    QVERIFY2(made.refusal.empty(), made.refusal.c_str());
    QCOMPARE(made.count, count);
    QVERIFY(made.change.changesSong());
    QVERIFY(editor.run(made.change));
    const std::string afterText = WriteSongModel(editor.model());
    QVERIFY2(afterText.ends_with(stepsAfter.toStdString()), afterText.c_str());
    const SongModel after = editor.model();
    // What the edit leaves reads back from its song file.
    const SongModelRead saved = ReadSongModel(WriteSongModel(after));
    QVERIFY2(saved.ok, saved.errorText().c_str());
    QVERIFY(saved.model.sameSong(after));
    QCOMPARE(editor.history().size(), std::size_t { 1 });
    QVERIFY(editor.undo());
    QVERIFY(editor.model() == before);
    QCOMPARE(WriteSongModel(editor.model()), WriteSongModel(before));
    QVERIFY(editor.redo());
    QVERIFY(editor.model() == after);
}

void TestSongBlockCommands::refusedEditsLeaveTheSong_data()
{
    QTest::addColumn<SongModel>("song");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("refusal");

    const SongModel longest = SongOf(SongModel::kMaxLength, "10014 C3 . . . . .\n", 3, 0);
    QTest::newRow("insert beyond the longest song")
        << longest << Edit([](const SongModel& m) { return SongInsertStepsCommand(m); })
        << "no step inserted: the song would be longer than 10015 steps";
    QTest::newRow("insert on one track beyond the longest song")
        << Selected(longest, { 100, 1, 0, 1 })
        << Edit([](const SongModel& m) { return SongInsertStepsCommand(m); })
        << "no step inserted: the song would be longer than 10015 steps";
    QTest::newRow("paste past the longest song") << SongOf(
        SongModel::kMaxLength, "", 10014, 0) << Edit([](const SongModel& m) {
        return SongPasteCommand(m, "Tarnvel Ombrix Cells 1\nSize 2 1\nEnd\n", false);
    }) << "the paste does not fit: the song would be longer than 10015 steps";
    QTest::newRow("insert past the end")
        << SongOf(3, "", 9, 0) << Edit([](const SongModel& m) { return SongInsertStepsCommand(m); })
        << "the cursor is past the song's end: there is nothing "
           "to move";
    QTest::newRow("paste on the effects row") << Tune(0, 6) << Edit([](const SongModel& m) {
        return SongPasteCommand(m, SongCopyText(Tune()), false);
    }) << "the cursor is on the effects row: put it on a track to paste";
    QTest::newRow("interpolate notes")
        << Selected(Tune(), { 0, 4, 0, 1 })
        << Edit([](const SongModel& m) { return SongInterpolateCommand(m, CellColumn::Note); })
        << "only volumes and effect values are interpolated";
    QTest::newRow("transpose on the effects row")
        << Tune(0, 6) << Edit([](const SongModel& m) { return SongTransposeCommand(m, 1); })
        << "nothing is selected";
    QTest::newRow("loop step beyond the longest song")
        << Tune() << Edit([](const SongModel& m) { return SongLoopCommand(m, 10015); })
        << "a loop step is 0 to 10014";
}

void TestSongBlockCommands::refusedEditsLeaveTheSong()
{
    QFETCH(SongModel, song);
    QFETCH(Edit, edit);
    QFETCH(QString, refusal);

    const BlockEdit made = edit(song);
    QCOMPARE(QString::fromStdString(made.refusal), refusal);
    QVERIFY(!made.change.acts());
    SongModel after = song;
    after.apply(made.change);
    QVERIFY(after == song);
}

void TestSongBlockCommands::clipboardTextPastesIntoAnotherSong()
{
    const SongModel from = Selected(Tune(), { 0, 4, 0, 3 });
    const std::string text = SongCopyText(from);
    QCOMPARE(QString::fromStdString(text),
        QString("Tarnvel Ombrix Cells 1\nSize 4 3\n0 C3 E3 G3\n1 D3 . .\n2 E3 . .\n3 F#3 . .\n"
                "End\n"));
    // A text editor's form of it: a byte order mark, CR LF, no line feed after End.
    std::string edited = "\xEF\xBB\xBF";
    for (const char c : text.substr(0, text.size() - 1))
        edited += c == '\n' ? std::string("\r\n") : std::string(1, c);
    for (const std::string& pasted : { text, edited }) {
        const SongModel into = SongOf(1, "", 10, 2);
        const BlockEdit paste = SongPasteCommand(into, pasted, false);
        QVERIFY2(paste.refusal.empty(), paste.refusal.c_str());
        SongModel after = into;
        after.apply(paste.change);
        QCOMPARE(after.length(), 14);
        QCOMPARE(after.cell(2, 10), kC3);
        QCOMPARE(after.cell(3, 10), kE3);
        QCOMPARE(after.cell(2, 13), EncodeNote(3, 3, 1));
        QCOMPARE(after.selection(), (SongSelection { 10, 4, 2, 3 }));
        // Copied again from where it landed, the text is the same.
        QCOMPARE(SongCopyText(after), text);
    }
}

void TestSongBlockCommands::foreignClipboardTextIsRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    const QString head = "Tarnvel Ombrix Cells 1\n";
    QTest::newRow("plain text") << "hello"
                                << "the clipboard holds no cells of this program (its text does "
                                   "not begin with \"Tarnvel Ombrix Cells 1\")";
    QTest::newRow("a song file") << QString(kSongFileFirstLine) + "\nIntro 0\n"
                                 << "the clipboard holds no cells of this program (its text does "
                                    "not begin with \"Tarnvel Ombrix Cells 1\")";
    QTest::newRow("no size") << head + "0 C3\nEnd\n"
                             << "the clipboard's cells are broken: line 2: no size \"Size STEPS "
                                "TRACKS\" (1 to 10015 steps, 1 to 64 tracks)";
    QTest::newRow("too many steps") << head + "Size 10016 1\nEnd\n"
                                    << "the clipboard's cells are broken: line 2: no size \"Size "
                                       "STEPS TRACKS\" (1 to 10015 steps, 1 to 64 tracks)";
    QTest::newRow("step outside the block")
        << head + "Size 2 1\n2 C3\nEnd\n"
        << "the clipboard's cells are broken: line 3: no step of the block in order (0 to 1)";
    QTest::newRow("steps out of order")
        << head + "Size 4 1\n2 C3\n1 C3\nEnd\n"
        << "the clipboard's cells are broken: line 4: no step of the block in order (0 to 3)";
    QTest::newRow("too few cells") << head + "Size 2 2\n0 C3\nEnd\n"
                                   << "the clipboard's cells are broken: line 3: a step line "
                                      "holds 2 cells";
    QTest::newRow("a note the piano cannot enter")
        << head + "Size 2 1\n0 E#3\nEnd\n"
        << "the clipboard's cells are broken: line 3: track 1: \"E#3\" is not a key of the piano";
    QTest::newRow("cut short") << head + "Size 2 1\n0 C3\n"
                               << "the clipboard's cells are broken: line 3: the block has no "
                                  "\"End\" line";
}

void TestSongBlockCommands::foreignClipboardTextIsRefused()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    const CellClipboardRead read = ReadCellClipboard(text.toStdString());
    QVERIFY(!read.ok);
    QCOMPARE(QString::fromStdString(read.error), error);
    const SongModel song = Tune(0, 0);
    const BlockEdit paste = SongPasteCommand(song, text.toStdString(), false);
    QCOMPARE(QString::fromStdString(paste.refusal), error);
    QVERIFY(!paste.change.acts());
}

// The tune with the chip's tracks: volumes on track 1, effects on track 2, an A2 on PSG 1.
SongModel ChipTune()
{
    SongModel song = Tune();
    song.apply(SongChipTracksCommand(song));
    const auto set
        = [&](std::int32_t track, std::int32_t step, CellColumn column, std::int32_t value) {
              song.apply(SongCellValueCommand(song, track, step, column, value));
          };
    set(0, 0, CellColumn::Volume, VolumeValue(0));
    set(0, 4, CellColumn::Volume, VolumeValue(100));
    set(1, 0, CellColumn::Effect, EffectValue({ EffectKind::PatchChange, 2 }));
    set(1, 4, CellColumn::Effect, EffectValue({ EffectKind::PatchChange, 10 }));
    SongModel::Parts parts = song.parts();
    parts.cells[(2 * static_cast<std::size_t>(song.trackCount()) + 6) * kCellColumns]
        = EncodeNote(2, 5, 0);
    return SongModel(std::move(parts));
}

void TestSongBlockCommands::chipColumnsAreEditedAndUndone()
{
    const SongModel chip = ChipTune();
    QCOMPARE(chip.trackCount(), 11);
    SongModel after;
    const auto undoes = [&after](const SongModel& song, const BlockEdit& edit) {
        if (!edit.refusal.empty())
            return edit.refusal;
        SongEditor editor;
        editor.replaceSong(song);
        if (!editor.run(edit.change))
            return std::string("no change");
        after = editor.model();
        if (!ReadSongModel(WriteSongModel(after)).model.sameSong(after))
            return std::string("its song file reads back otherwise");
        if (!editor.undo() || !(editor.model() == song))
            return std::string("undo did not restore the song");
        return std::string();
    };
    // Volumes and an effect's values run from the first step to the last.
    const SongModel block = Selected(chip, { 0, 5, 0, 2 });
    QCOMPARE(undoes(block, SongInterpolateCommand(block, CellColumn::Volume)), std::string());
    for (const std::int32_t step : { 1, 2, 3 })
        QCOMPARE(after.cell(0, step, CellColumn::Volume), VolumeValue(25 * step));
    QCOMPARE(undoes(block, SongInterpolateCommand(block, CellColumn::Effect)), std::string());
    QCOMPARE(after.cell(1, 2, CellColumn::Effect), EffectValue({ EffectKind::PatchChange, 6 }));
    QCOMPARE(SongInterpolateCommand(block, CellColumn::Noise).refusal,
        std::string("only volumes and effect values are interpolated"));
    // Copied and pasted, the volumes and effects come along in the cell notation.
    const std::string text = SongCopyText(block);
    QVERIFY2(text.find("\n0 C3v0 E3x") != std::string::npos, text.c_str());
    SongModel target = chip;
    target.apply(SongKeyCommand(chip, kKeyDown, 0));
    target.apply(SongKeyCommand(target, kKeyDown, 0));
    target.apply(SongKeyCommand(target, kKeyDown, 0));
    QCOMPARE(undoes(target, SongPasteCommand(target, text, false)), std::string());
    QCOMPARE(after.cell(3, 4, CellColumn::Volume), VolumeValue(100));
    // A PSG track takes no louder volume than 15: such a paste is refused; and a note
    // transposed below its lowest note stays.
    SongModel onPsg = chip;
    for (std::int32_t row = 0; row < 6; ++row)
        onPsg.apply(SongKeyCommand(onPsg, kKeyDown, 0));
    const BlockEdit low = SongPasteCommand(onPsg, text, false);
    QCOMPARE(low.refusal,
        std::string("the clipboard's cells are broken: line 7: track 1: volume 100 is beyond "
                    "this track's 0 to 15"));
    QVERIFY(!low.change.acts());
    onPsg.apply(SongSelectCommand(onPsg, { 0, 8, 6, 1 }));
    const BlockEdit down = SongTransposeCommand(onPsg, -12);
    QCOMPARE(down.count, 1);
    QVERIFY(!down.change.changesSong());
}

void TestSongBlockCommands::selectionIsHeldToTheSong()
{
    const SongModel song = Tune(2, 1);
    SongModel selected = song;
    selected.apply(SongSelectCommand(song, SelectionBetween(12000, 9, 10000, 4)));
    QCOMPARE(selected.selection(), (SongSelection { 10000, 15, 4, 2 }));
    // A selection is no undo step; select all covers the song.
    SongEditor editor;
    editor.replaceSong(song);
    QVERIFY(editor.run(SongSelectAllCommand(editor.model())));
    QCOMPARE(editor.model().selection(), (SongSelection { 0, 8, 0, 6 }));
    QVERIFY(!editor.history().canUndo());
    // Cursor keys keep it; undo of an edit made on it shows it again.
    QVERIFY(editor.run(SongKeyCommand(editor.model(), kKeyRight, kModifierHeld)));
    QCOMPARE(editor.model().selection(), (SongSelection { 0, 8, 0, 6 }));
    QVERIFY(editor.run(SongTransposeCommand(editor.model(), 12).change));
    QVERIFY(editor.run(SongSelectCommand(editor.model(), {})));
    QVERIFY(editor.model().selection().empty());
    QVERIFY(editor.undo());
    QCOMPARE(editor.model().selection(), (SongSelection { 0, 8, 0, 6 }));
    QCOMPARE(editor.model().cell(0, 0), kC3);
}

void TestSongBlockCommands::loopStepIsKeptInTheSongFile()
{
    const std::string text = WriteSongModel(Tune());
    QVERIFY(text.find("\nLoop 4\nView 0\n") != std::string::npos);
    QCOMPARE(ReadSongModel(text).model.loopStep(), 4);
    QCOMPARE(SongOf(3, "").loopStep(), SongModel::kNoLoop);
    // A loop that is no step refuses the file at its line.
    for (const char* bad : { "Loop 10015", "Loop -1", "Loop 04", "Loop x" }) {
        const SongModelRead read = ReadSongModel(std::string(kSongFileFirstLine)
            + "\nIntro 0\nBreaks 4\nTempo 5\nLength 3\n" + bad + "\nView 0\nCursor 0 0\nEnd\n");
        QVERIFY(!read.ok);
        QCOMPARE(read.line, 6);
        QVERIFY2(read.reason.find("is not a step (0 to 10014)") != std::string::npos,
            read.reason.c_str());
    }
}

QTEST_APPLESS_MAIN(TestSongBlockCommands)
#include "tst_song_block_commands.moc"
