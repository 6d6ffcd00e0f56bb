// The composer's song model without a window: every command applied, undone and redone on
// songs that show its cases; the grid commands against the main window's own on the same
// song; the undo history's merging and saved mark; song files into and out of the model.
#include "composer/model/song_commands.h"
#include "composer/model/song_editor.h"
#include "composer/model/song_model_file.h"

#include "editor/grid_commands.h"
#include "editor/piano_note_entry.h"
#include "patch/patch_text.h"
#include "song/cell_codes.h"
#include "song/field_rules.h"
#include "songfile/song_file.h"

#include <QTest>

#include <array>
#include <functional>
#include <random>

namespace {

// The second argument of EncodeNote counts note letters from C, so 0 gives C and 2 gives E.
const std::int32_t kC3 = EncodeNote(3, 0, 0);
const std::int32_t kE4 = EncodeNote(4, 2, 0);

// The tests need a patch that differs from kDefaultPatch: setting it on a track has to count as a
// change, and undoing that has to show the default again.
FmPatch BrightPatch()
{
    FmPatch patch = kDefaultPatch;
    patch.name = "Bright";
    patch.feedback = 6;
    patch.operators[1].totalLevel = 20;
    return patch;
}

// A song of `length` steps: a note on track 1 of every step, a key-off on track 4 of the last,
// the view at `first` and the cursor at `step`, `row`.
SongModel SongOf(std::int32_t length, std::int32_t first, std::int32_t step, std::int32_t row)
{
    SongDocument doc;
    // The resize comes first because the cells written below must exist, up to step `length - 1`.
    doc.resize(length);
    for (std::int32_t s = 0; s < length; ++s)
        doc.cell(0, s) = kC3;
    // Track indexes count from 0, so index 3 is track 4. The key-off shares its step with the last
    // note, which gives a dropped last step two cells to bring back.
    doc.cell(3, length - 1) = kCellKeyOff;
    // A new song has tempo "5", so "7" tells this song apart from a fresh one.
    doc.tempo = "7";
    doc.firstVisibleStep = first;
    // The document keeps the cursor as a column of the view, the model as a step of the song.
    // SongOf(40, 10, 15, 2) therefore stores column 5, and the model gives step 15 back.
    doc.cursorCol = step - first;
    doc.cursorRow = row;
    SongModelRead read = SongModelOf(doc);
    // Callers must pass a length, view and cursor that the model accepts; a cursor past the song's
    // end, as in SongOf(3, 0, 12, 5), is among them.
    Q_ASSERT(read.ok);
    return read.model;
}

// The song with its last step empty on track 2 and the cursor there.
SongModel WithEmptyLastCell()
{
    SongModel song = SongOf(20, 4, 19, 1);
    return song;
}

using Command = std::function<SongChange(const SongModel&)>;

// The main window's song of the same cells and cursor.
Module1 ModuleOf(const SongModel& model)
{
    Module1 m;
    // The cells lie in one flat array with kTracks of them per step, and 0 is an empty cell. The
    // cast comes before the multiplication so that the product is worked out in size_t.
    m.Song.assign(static_cast<std::size_t>(model.length()) * Module1::kTracks, 0);
    m.SongLength = model.length();
    for (std::int32_t s = 0; s < model.length(); ++s)
        for (std::int32_t t = 0; t < Module1::kTracks; ++t)
            m.cell(t, s) = model.cell(t, s);
    // The cursor goes over as a column within the view. The first visible step is not stored here,
    // so callers hand it to the grid commands separately.
    m.CursorCol = model.cursorColumn();
    m.CursorRow = model.view().cursorRow;
    return m;
}

} // namespace

// Qt Test keeps column values by their meta type, so both types must be declared before addColumn
// and QFETCH use them. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(SongModel)
Q_DECLARE_METATYPE(Command)

class TestSongModel : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs each private slot as a test and calls the slot of the same name plus `_data`
    // first to fill its rows. Renaming one of a pair without the other leaves the test without
    // data.
    void commandsApplyUndoAndRedo_data();
    void commandsApplyUndoAndRedo();
    void longEditingSessionUndoesAndRedoesWhole();
    void gridCommandsAreTheMainWindowsOwn_data();
    void gridCommandsAreTheMainWindowsOwn();
    void downAndHomeEndReachWhatTheMainWindowDoesNot();
    void keyNoteEntryIsOneUndoStepAndMovesOn();
    void typingIntoOneFieldIsOneUndoStep();
    void savedMarkFollowsUndo();
    void listenerHearsEachChange();
    void visibleStepsKeepTheCursorOnView();
    void songFilesReadAndSaveBackByteForByte_data();
    void songFilesReadAndSaveBackByteForByte();
    void badSongFilesAreRefusedWithTheirLine_data();
    void badSongFilesAreRefusedWithTheirLine();
};

// Each row holds a function that builds the change, not the change itself, so that the test can
// build it from the model the editor really holds.
void TestSongModel::commandsApplyUndoAndRedo_data()
{
    QTest::addColumn<SongModel>("song");
    QTest::addColumn<Command>("command");
    QTest::addColumn<bool>("changesSong");

    // The cursor of `mid` stands at column 5 on track 3, where SongOf leaves the cells empty; rows
    // that need a note under the cursor use row 0 instead.
    const SongModel mid = SongOf(40, 10, 15, 2);
    const SongModel start = SongOf(3, 0, 0, 0);
    const SongModel end = WithEmptyLastCell();
    const auto key = [](std::int16_t code, std::int16_t shift) {
        return Command([=](const SongModel& m) { return SongKeyCommand(m, code, shift); });
    };
    // Columns count from the first visible step: with `mid`, column 3 is step 13. Columns 0 to 15
    // lie on the grid, and -1 and 16 are the places just outside it.
    const auto press = [](std::int16_t button, std::int32_t column, std::int32_t row) {
        return Command(
            [=](const SongModel& m) { return SongCellPressCommand(m, button, column, row); });
    };
    QTest::newRow("Left scrolls") << mid << key(kKeyLeft, 0) << false;
    QTest::newRow("Right with a modifier moves") << mid << key(kKeyRight, kModifierHeld) << false;
    QTest::newRow("Down") << mid << key(kKeyDown, 0) << false;
    QTest::newRow("Home") << mid << key(kKeyHome, 0) << false;
    QTest::newRow("End") << SongOf(400, 0, 3, 1) << key(kKeyEnd, 0) << false;
    QTest::newRow("Delete a note") << SongOf(40, 10, 15, 0) << key(kKeyDelete, 0) << true;
    // The cursor's own cell is empty, so Delete takes the whole step away, including the note on
    // track 1 and the key-off on track 4. Undo must bring both back.
    QTest::newRow("Delete drops the last step") << end << key(kKeyDelete, 0) << true;
    QTest::newRow("Delete drops the last step, view scrolls")
        << SongOf(20, 19, 19, 1) << key(kKeyDelete, 0) << true;
    // Step 13 already holds a note on track 1, so this replaces a note rather than filling an
    // empty cell.
    QTest::newRow("right button marks a key-off") << mid << press(kButtonRight, 3, 0) << true;
    QTest::newRow("middle button clears") << mid << press(kButtonMiddle, 0, 0) << true;
    // Column 9 is step 9 of a song with steps 0 to 2, so the song has to be lengthened before the
    // cell can be written.
    QTest::newRow("right button past the end grows the song")
        << start << press(kButtonRight, 9, 5) << true;
    QTest::newRow("left of column 0 scrolls") << mid << press(kButtonLeft, -1, 4) << false;
    // One press does both things here, so its change carries a view move and a cell write together
    // and counts as an edit.
    QTest::newRow("right of the last column scrolls, marks")
        << mid << press(kButtonRight, 16, 4) << true;
    // Row 6 is the effects row, below the six tracks. It has no cells to mark, so even the right
    // button moves just the cursor.
    QTest::newRow("effects row selects only") << mid << press(kButtonRight, 2, 6) << false;
    QTest::newRow("drag with the middle button") << mid << Command([](const SongModel& m) {
        return SongCellDragCommand(m, kButtonMiddle, 5, 0);
    }) << true;
    QTest::newRow("note into a cell")
        << mid << Command([](const SongModel& m) { return SongNoteCommand(m, kE4); }) << true;
    // The cursor may stand beyond the end: step 12 of a three-step song. Entering the key-off
    // there makes the song longer.
    QTest::newRow("note past the end grows the song")
        << SongOf(3, 0, 12, 5)
        << Command([](const SongModel& m) { return SongNoteCommand(m, kCellKeyOff); }) << true;
    // Step 300 lies far beyond the 40 steps of `mid`; scrolling there must act without lengthening
    // the song.
    QTest::newRow("scroll bar") << mid << Command([](const SongModel& m) {
        return SongScrollCommand(m, 300);
    }) << false;
    QTest::newRow("Tempo text") << mid << Command([](const SongModel& m) {
        return SongFieldTextCommand(m, SongField::Tempo, "0.3");
    }) << true;
    QTest::newRow("Intro text, settled") << mid << Command([](const SongModel& m) {
        return SongFieldTextCommand(m, SongField::Intro, "12.7");
    }) << true;
    QTest::newRow("Breaks text, settled") << mid << Command([](const SongModel& m) {
        return SongFieldTextCommand(m, SongField::Breaks, "0.50");
    }) << true;
    // The typed song is built on a copy, so the restore command carries the whole difference
    // between the two songs as one change.
    QTest::newRow("Tempo settled on leaving") << mid << Command([](const SongModel& m) {
        SongModel typed = m;
        typed.apply(SongFieldTextCommand(m, SongField::Tempo, "99"));
        return SongRestoreCommand(m, typed);
    }) << true;
    QTest::newRow("patch") << mid << Command([](const SongModel& m) {
        return SongPatchCommand(m, 4, BrightPatch());
    }) << true;
    QTest::newRow("output name") << mid << Command([](const SongModel& m) {
        return SongOutputNameCommand(m, "music/level1.bin");
    }) << true;
    // The other song differs in length, view, cursor and one patch, so a restore that leaves one
    // of them behind does not pass.
    QTest::newRow("restore a whole song") << mid << Command([](const SongModel& m) {
        SongModel other = SongOf(7, 0, 2, 3);
        SongModel withPatch = other;
        withPatch.apply(SongPatchCommand(other, 1, BrightPatch()));
        return SongRestoreCommand(m, withPatch);
    }) << true;
}

void TestSongModel::commandsApplyUndoAndRedo()
{
    QFETCH(SongModel, song);
    QFETCH(Command, command);
    QFETCH(bool, changesSong);

    SongEditor editor;
    editor.replaceSong(song);
    const SongModel before = editor.model();
    const SongChange change = command(before);
    // A change that does nothing would make the checks below meaningless, so each row must give
    // one that acts.
    QVERIFY(change.acts());
    QCOMPARE(change.changesSong(), changesSong);
    QVERIFY(editor.run(change));
    const SongModel after = editor.model();
    QCOMPARE(after.view(), change.viewAfter);
    // sameSong leaves the view out of the comparison, which is why rows that just scroll or move
    // the cursor expect it to hold.
    QCOMPARE(after.sameSong(before), !changesSong);
    // Whatever an edit leaves, the song file holds it: saved, it reads back as the same song.
    const SongModelRead saved = ReadSongModel(WriteSongModel(after));
    QVERIFY2(saved.ok, saved.errorText().c_str());
    QVERIFY(saved.model.sameSong(after));
    if (!changesSong) {
        QVERIFY(!editor.history().canUndo()); // a view move is no undo step
        return;
    }
    QVERIFY(editor.undo());
    QVERIFY(editor.model().sameSong(before));
    // Undo shows where the change is: the view before when steps were dropped, else after.
    const SongView shown = change.lengthAfter < change.lengthBefore || change.replacesSong()
        ? before.view()
        : after.view();
    // For example, dropping step 19 of 20 and undoing it puts the cursor back on step 19. Undoing
    // the press that grew the three-step song leaves the cursor on step 9, though the song ends at
    // step 2 again.
    QCOMPARE(editor.model().view(), shown);
    QVERIFY(editor.redo());
    // Redo must restore the view as well as the song, so whole models are compared here, unlike
    // after undo.
    QCOMPARE(editor.model(), after);
    QVERIFY(!editor.redo());
}

// A long session of random edits of every kind, undone to the start and redone to the end:
// each step back is the song as it was before that edit.
void TestSongModel::longEditingSessionUndoesAndRedoesWhole()
{
    SongEditor editor;
    editor.replaceSong(SongOf(30, 10, 12, 2));
    // The fixed seed makes a failing run repeatable.
    std::mt19937 random(2026);
    // Gives 0 to n - 1; n must be above 0.
    const auto pick = [&random](std::int32_t n) { return static_cast<std::int32_t>(random() % n); };
    // songs[i] is the song after i undo steps, so between passes of the loop `songs` is one longer
    // than the history.
    std::vector<SongModel> songs { editor.model() };
    for (int i = 0; i < 600; ++i) {
        const SongModel& m = editor.model();
        SongChange change;
        // Delete has two of the nine cases, so it comes up twice as often as the other kinds; it
        // clears notes and also drops steps.
        switch (pick(9)) {
        case 0:
            change = SongKeyCommand(m,
                std::array { kKeyLeft, kKeyRight, kKeyUp, kKeyDown, kKeyHome, kKeyEnd }[pick(6)],
                pick(2) ? kModifierHeld : 0);
            break;
        case 1:
        case 2:
            change = SongKeyCommand(m, kKeyDelete, 0);
            break;
        case 3:
            // `pick(18) - 1` runs from -1 to 16, one column past each side of the view, and
            // `pick(7)` includes the effects row.
            change = SongCellPressCommand(m,
                std::array { kButtonLeft, kButtonRight, kButtonMiddle }[pick(3)], pick(18) - 1,
                pick(7));
            break;
        case 4:
            change = SongNoteCommand(m, pick(2) ? kCellKeyOff : EncodeNote(pick(8), pick(7), 0));
            break;
        case 5:
            // Keeps the view near the song's end, where presses and notes can lengthen the song
            // and Delete can shorten it. The lower bound matters for short songs: length 5 with 19
            // drawn would give -15.
            change = SongScrollCommand(m, std::max(0, m.length() - 1 - pick(20)));
            break;
        case 6:
            // The cast relies on the fields being numbered 0 to 2.
            change = SongFieldTextCommand(
                m, static_cast<SongField>(pick(3)), std::to_string(pick(80)));
            break;
        case 7:
            // The track may already have the patch drawn. Such a change does nothing, and the size
            // check below then adds no song.
            change = SongPatchCommand(m, pick(6), pick(2) ? BrightPatch() : kDefaultPatch);
            break;
        default:
            change = SongOutputNameCommand(m, pick(2) ? "a.bin" : "");
            break;
        }
        // Two typings into one field could otherwise merge, and a merge that returns to the
        // earlier text removes the step. The history would then shrink while `songs` did not, and
        // the indexes would no longer match.
        editor.history().breakMerge();
        editor.run(std::move(change));
        // Before the run the history was one shorter than `songs`, so equal sizes mean that this
        // edit added a step.
        if (editor.history().size() == songs.size())
            songs.push_back(editor.model());
        else
            songs.back() = editor.model(); // a view move: no step of its own
    }
    // Guards against a run made up mostly of view moves and changes that do nothing, which would
    // prove little about undo.
    QVERIFY2(songs.size() > 200, qPrintable(QString::number(songs.size())));
    // Song i - 1 is the state before step i. The view is not compared, because undo may leave it
    // where the change was made.
    for (std::size_t i = songs.size() - 1; i > 0; --i) {
        QVERIFY(editor.undo());
        QVERIFY2(editor.model().sameSong(songs[i - 1]), qPrintable(QString::number(i)));
    }
    QVERIFY(!editor.undo());
    for (std::size_t i = 1; i < songs.size(); ++i) {
        QVERIFY(editor.redo());
        QVERIFY(editor.model().sameSong(songs[i]));
    }
}

// A note of -1 marks a row that tests a key; the piano rows carry a note and leave key and shift
// at 0. Home and End are absent because the main window has no match for them.
void TestSongModel::gridCommandsAreTheMainWindowsOwn_data()
{
    QTest::addColumn<SongModel>("song");
    QTest::addColumn<std::int16_t>("key");
    QTest::addColumn<std::int16_t>("shift");
    QTest::addColumn<std::int32_t>("note");

    const SongModel mid = SongOf(40, 10, 15, 2);
    for (const std::int16_t code : { kKeyLeft, kKeyRight, kKeyUp, kKeyDown, kKeyDelete })
        for (const std::int16_t shift : { std::int16_t(0), kModifierHeld }) {
            const QByteArray name
                = "key " + QByteArray::number(code) + " shift " + QByteArray::number(shift);
            QTest::newRow(name + " mid") << mid << code << shift << -1;
            QTest::newRow(name + " last step") << WithEmptyLastCell() << code << shift << -1;
            QTest::newRow(name + " start") << SongOf(1, 0, 0, 0) << code << shift << -1;
            // The view stands at step 985 with the cursor at column 5 on track 6, so this row also
            // reaches both exceptions made in the test.
            QTest::newRow(name + " scroll stop")
                << SongOf(1000, 985, 990, 5) << code << shift << -1;
        }
    QTest::newRow("piano into a cell") << mid << std::int16_t(0) << std::int16_t(0) << kE4;
    QTest::newRow("piano past the end")
        << SongOf(2, 0, 9, 3) << std::int16_t(0) << std::int16_t(0) << kCellKeyOff;
    QTest::newRow("piano on the effects row")
        << SongOf(2, 0, 1, 6) << std::int16_t(0) << std::int16_t(0) << kE4;
}

// On the main window's six tracks and 16 columns the model's commands make the main
// window's changes, but for Down from track 6, which the model takes to the effects row, and
// the main window's keyboard scroll stop at step 985.
void TestSongModel::gridCommandsAreTheMainWindowsOwn()
{
    QFETCH(SongModel, song);
    QFETCH(std::int16_t, key);
    QFETCH(std::int16_t, shift);
    QFETCH(std::int32_t, note);

    const Module1 m = ModuleOf(song);
    const std::int32_t first = song.view().firstVisibleStep;
    const GridChange classic
        = note >= 0 ? PianoNoteEntry(m, first, note) : GridKeyCommand(m, first, key, shift);
    const SongChange change
        = note >= 0 ? SongNoteCommand(song, note) : SongKeyCommand(song, key, shift);
    if (key == kKeyDown && song.view().cursorRow == Module1::kTracks - 1)
        QSKIP("Down from track 6 reaches the effects row on purpose");
    // Column 5 is where the "scroll stop" row starts, so finding the cursor still there means that
    // Right did not move it and the main window's view stayed put. With the modifier the cursor
    // moves on, and the full comparison below applies.
    if (key == kKeyRight && first == kKeyboardScrollStop && classic.cursorAfter.col == 5) {
        // The main window's keyboard stop is its own: the composer scrolls on to the song's end.
        QCOMPARE(change.viewAfter.firstVisibleStep, first + 1);
        return;
    }
    QCOMPARE(change.viewAfter.firstVisibleStep, classic.firstAfter);
    // The main window gives a column and the model a step, so the first visible step is added:
    // view 10 and column 5 make step 15.
    QCOMPARE(change.viewAfter.cursorStep, classic.firstAfter + classic.cursorAfter.col);
    QCOMPARE(change.viewAfter.cursorRow, classic.cursorAfter.row);
    QCOMPARE(change.lengthAfter, classic.lengthAfter);
    QCOMPARE(change.fullRedraw, classic.fullRedraw);
    // Must come before the loop, which uses one index for both lists; a failed QCOMPARE leaves the
    // function.
    QCOMPARE(change.writes.size(), classic.writes().size());
    for (std::size_t i = 0; i < change.writes.size(); ++i) {
        const CellValueWrite& w = change.writes[i];
        const CellWrite& c = classic.writes()[i];
        // The track is cast because QCOMPARE needs both tuples to have the same type.
        QCOMPARE(std::tuple(w.track, w.step, w.before, w.after),
            std::tuple(std::int16_t(c.track), c.step, c.before, c.after));
    }
}

void TestSongModel::downAndHomeEndReachWhatTheMainWindowDoesNot()
{
    SongEditor editor;
    editor.replaceSong(SongOf(500, 100, 105, 5));
    editor.run(SongKeyCommand(editor.model(), kKeyDown, 0));
    QCOMPARE(editor.model().view().cursorRow, editor.model().effectsRow());
    editor.run(SongKeyCommand(editor.model(), kKeyDown, 0));
    // A second Down on the effects row stays there, since it is the lowest row.
    QCOMPARE(editor.model().view().cursorRow, editor.model().effectsRow());
    editor.run(SongKeyCommand(editor.model(), kKeyEnd, 0));
    // End puts the cursor on the last step, 499, in the last of 16 columns, so the view starts at
    // 499 - 15 = 484. The extra parentheses keep the commas in the braces from splitting the
    // macro's arguments.
    QCOMPARE(editor.model().view(), (SongView { 484, 499, 6 }));
    editor.run(SongKeyCommand(editor.model(), kKeyHome, 0));
    QCOMPARE(editor.model().view(), (SongView { 0, 0, 6 }));
    QVERIFY(!editor.history().canUndo());
}

void TestSongModel::keyNoteEntryIsOneUndoStepAndMovesOn()
{
    SongEditor editor;
    editor.replaceSong(SongOf(4, 0, 2, 1));
    QVERIFY(editor.enterNoteAndAdvance(kE4));
    QVERIFY(editor.enterNoteAndAdvance(kE4 + 1));
    QCOMPARE(editor.model().cell(1, 2), kE4);
    QCOMPARE(editor.model().cell(1, 3), kE4 + 1);
    // The second note went into the last step, 3, and the cursor still moves on to step 4, past
    // the end.
    QCOMPARE(editor.model().view().cursorStep, 4);
    // Moving on adds no step of its own: two notes make two undo steps.
    QCOMPARE(editor.history().size(), std::size_t(2));
    QVERIFY(editor.undo());
    QCOMPARE(editor.model().cell(1, 3), 0);
    QCOMPARE(editor.model().view().cursorStep, 3); // the cursor on the entry's cell
    // On the effects row nothing is entered, but the cursor moves on.
    editor.run(SongCellPressCommand(editor.model(), kButtonLeft, 0, 6));
    QVERIFY(!editor.enterNoteAndAdvance(kE4));
    QCOMPARE(editor.model().view().cursorStep, 1);
}

void TestSongModel::typingIntoOneFieldIsOneUndoStep()
{
    SongEditor editor;
    // Each text is a run of its own, as if typed key by key. The three merge because they change
    // the same field with no break between them.
    for (const char* text : { "1", "12", "120" })
        editor.run(SongFieldTextCommand(editor.model(), SongField::Intro, text));
    QCOMPARE(editor.history().size(), std::size_t(1));
    editor.history().breakMerge(); // the field lost the focus
    editor.run(SongFieldTextCommand(editor.model(), SongField::Intro, "12"));
    QCOMPARE(editor.history().size(), std::size_t(2));
    editor.history().breakMerge();
    // A new song has Breaks "4", so the second text brings the merged step back to where it began
    // and the step disappears. The count stays at 2, and the first undo below reaches Intro.
    editor.run(SongFieldTextCommand(editor.model(), SongField::Breaks, "8"));
    editor.run(SongFieldTextCommand(editor.model(), SongField::Breaks, "4")); // taken back
    QCOMPARE(editor.history().size(), std::size_t(2));
    QVERIFY(editor.undo());
    QCOMPARE(editor.model().field(SongField::Intro), std::string("120"));
    QVERIFY(editor.undo());
    QCOMPARE(editor.model().field(SongField::Intro), std::string("0"));

    // Intro and Breaks are settled as typed; Tempo when the field is left, in the same step.
    editor.run(SongFieldTextCommand(editor.model(), SongField::Intro, "7.9x"));
    // Compared with the rule function, not a fixed text: what is tested here is that the command
    // applies the rule.
    QCOMPARE(editor.model().field(SongField::Intro), IntroRuleText("7.9x"));
    editor.history().breakMerge();
    const std::size_t steps = editor.history().size();
    editor.run(SongFieldTextCommand(editor.model(), SongField::Tempo, "2"));
    editor.run(SongFieldTextCommand(editor.model(), SongField::Tempo, "200"));
    QCOMPARE(editor.model().field(SongField::Tempo), std::string("200"));
    // Settling has to run before breakMerge. After it, the settled text would become a second undo
    // step and the count below would be steps + 2.
    editor.run(SongFieldSettleCommand(editor.model(), SongField::Tempo));
    editor.history().breakMerge();
    QCOMPARE(editor.model().field(SongField::Tempo), TempoRuleText("200"));
    QCOMPARE(editor.history().size(), steps + 1);
    QVERIFY(editor.undo());
    QCOMPARE(editor.model().field(SongField::Tempo), std::string("5"));
    // A field holds at most kMaxFieldText bytes, cut at a whole character.
    const std::string longText = "1" + std::string(kMaxFieldText - 2, 'x') + "\xc3\xa9\xc3\xa9";
    editor.run(SongFieldTextCommand(editor.model(), SongField::Tempo, longText));
    // The text before the first two-byte character is kMaxFieldText - 1 bytes long. That character
    // would end at kMaxFieldText + 1, so it is dropped whole, leaving one byte of the limit
    // unused.
    QCOMPARE(editor.model().field(SongField::Tempo).size(), kMaxFieldText - 1);
}

void TestSongModel::savedMarkFollowsUndo()
{
    SongEditor editor;
    QVERIFY(!editor.history().isModified());
    editor.run(SongNoteCommand(editor.model(), kC3));
    QVERIFY(editor.history().isModified());
    // The mark belongs to a place in the history, so undo moves away from it and redo returns to
    // it.
    editor.history().markSaved();
    editor.undo();
    QVERIFY(editor.history().isModified());
    editor.redo();
    QVERIFY(!editor.history().isModified());
    editor.undo();
    editor.run(SongNoteCommand(editor.model(), kE4)); // the saved song is out of reach
    // This returns to the song before both notes, which was not the saved one. The new edit
    // replaced the redo step that led to the mark.
    editor.undo();
    QVERIFY(editor.history().isModified());
}

void TestSongModel::listenerHearsEachChange()
{
    SongEditor editor;
    std::vector<std::pair<SongChange, SongEditor::Direction>> heard;
    editor.setListener(
        [&](const SongChange& c, SongEditor::Direction d) { heard.emplace_back(c, d); });
    editor.run(SongPatchCommand(editor.model(), 2, BrightPatch()));
    editor.run(SongPatchCommand(editor.model(), 2, BrightPatch())); // nothing to do
    editor.undo();
    // The first patch and its undo are heard; setting the same patch again is not reported.
    QCOMPARE(heard.size(), std::size_t(2));
    QCOMPARE(heard[0].first.changedPatchTrack(), std::optional<std::int32_t>(2));
    // Undo hands the listener a change with the direction Reverted, so a listener must look at the
    // direction to know which side of the change now holds.
    QCOMPARE(heard[1].second, SongEditor::Direction::Reverted);
    QCOMPARE(editor.model().track(2).patch, kDefaultPatch);
}

void TestSongModel::visibleStepsKeepTheCursorOnView()
{
    SongEditor editor;
    editor.replaceSong(SongOf(100, 0, 60, 0));
    editor.setVisibleSteps(64);
    QCOMPARE(editor.model().view(), (SongView { 0, 60, 0 }));
    editor.setVisibleSteps(16);
    // With 16 columns, step 60 would be out of view. The view moves just far enough to show it in
    // the last column: 60 - 15 = 45.
    QCOMPARE(editor.model().view(), (SongView { 45, 60, 0 }));
    editor.run(SongScrollCommand(editor.model(), 20000));
    // The scroll is held back so that the last 16 possible steps still fill the view.
    QCOMPARE(editor.model().view().firstVisibleStep, SongModel::kMaxLength - 16);
    // A Right with the modifier held at column 63 of 64 scrolls instead.
    editor.setVisibleSteps(64);
    editor.run(SongCellPressCommand(editor.model(), kButtonLeft, 63, 0));
    const SongView at = editor.model().view();
    editor.run(SongKeyCommand(editor.model(), kKeyRight, kModifierHeld));
    QCOMPARE(editor.model().view().cursorStep, at.cursorStep);
}

void TestSongModel::songFilesReadAndSaveBackByteForByte_data()
{
    QTest::addColumn<QByteArray>("text");
    // The patch text comes from the patch writer, so these rows do not repeat its format.
    const std::string bright = PatchToText(BrightPatch());
    const std::string piano = PatchToText(kDefaultPatch);
    QTest::newRow("empty song") << QByteArray("Tarnvel Ombrix Song 1\nIntro 0\nBreaks 4\nTempo "
                                              "5\nLength 1\nView 0\nCursor 0 0\nEnd\n");
    // Steps without notes have no line: of the 18, just 0, 2 and 17 are written. Patch5 gives the
    // default patch outright and must still be saved, though tracks without a patch line get none.
    QTest::newRow("every part") << QByteArray::fromStdString(
        "Tarnvel Ombrix Song 1\nIntro 300\nBreaks .5\nTempo 0.3\nLength 18\nOutput "
        "music/level1.bin\nPatch2 "
        + bright + "\nPatch5 " + piano
        + "\nView 2\nCursor 9 6\n0 C3 . . F#2 . .\n2 off . . . . .\n17 . . . . . B7\nEnd\n");
}

void TestSongModel::songFilesReadAndSaveBackByteForByte()
{
    QFETCH(QByteArray, text);
    const SongModelRead read = ReadSongModel(text.toStdString());
    QVERIFY2(read.ok, read.errorText().c_str());
    // The text must match exactly, so a new row has to be written just as the writer lays it out.
    QCOMPARE(QByteArray::fromStdString(WriteSongModel(read.model)), text);
    // Saving back the same text would not show a value read into the wrong place and written from
    // there again, so the fullest row is also checked value by value. "Patch2" is track index 1,
    // and the cursor's 9 is a step, not a column.
    if (text.contains("Patch2")) {
        QCOMPARE(read.model.track(1).patch, BrightPatch());
        QCOMPARE(read.model.view(), (SongView { 2, 9, 6 }));
        QCOMPARE(read.model.field(SongField::Tempo), std::string("0.3"));
        QCOMPARE(read.model.outputName(), std::string("music/level1.bin"));
    }
}

void TestSongModel::badSongFilesAreRefusedWithTheirLine_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::int32_t>("line");
    QTest::addColumn<QString>("reason");
    QTest::newRow("bad cell") << QByteArray("Tarnvel Ombrix Song 1\nIntro 0\nBreaks 4\nTempo "
                                            "5\nLength 2\nView 0\nCursor 0 0\n1 X9 . . . . "
                                            ".\nEnd\n")
                              << 8 << "";
    QTest::newRow("bad patch") << QByteArray("Tarnvel Ombrix Song 1\nIntro 0\nBreaks 4\nTempo "
                                             "5\nLength 1\nPatch3 ALG 9\nView 0\nCursor 0 "
                                             "0\nEnd\n")
                               << 6 << "Patch3: ";
}

void TestSongModel::badSongFilesAreRefusedWithTheirLine()
{
    QFETCH(QByteArray, text);
    QFETCH(std::int32_t, line);
    QFETCH(QString, reason);
    SongEditor editor;
    editor.run(SongNoteCommand(editor.model(), kC3));
    const SongModel before = editor.model();
    const SongModelRead read = ReadSongModel(text.toStdString());
    QVERIFY(!read.ok);
    QCOMPARE(read.line, line);
    QVERIFY2(QString::fromStdString(read.reason).startsWith(reason), read.reason.c_str());
    // Needed for rows with an empty expected reason, since every text starts with the empty
    // string.
    QVERIFY(!read.reason.empty());
    if (read.ok)
        editor.replaceSong(read.model);
    QCOMPARE(editor.model(), before);
}

// Runs the tests without creating an application object, so nothing here may depend on one.
QTEST_APPLESS_MAIN(TestSongModel)

#include "tst_song_model.moc"
