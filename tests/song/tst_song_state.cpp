/*
 * Exercises the song grid held by Module1 and the note codes stored in its cells. The grid tests
 * grow, shorten or reset a song and then look at its length and contents; distinct markers written
 * beforehand let them tell kept cells from cleared ones. ExtendSongToCursor adds CursorCol to the
 * first visible step it is given and makes that step exist, so CursorCol has to be set before the
 * call. The note tests check that encoding, decoding, semitone numbers and printed names agree
 * with each other.
 */
#include "song/cell_codes.h"
#include "song/module1.h"

#include <QtTest>

#include <cstdint>

namespace {

// A distinct, non-empty code for every cell, so a misplaced cell shows.
std::int32_t Marker(std::int32_t track, std::int32_t step) { return 1 + track + 6 * step; }

// Covers only the steps the song has at the time of the call, so it has to run after the song has
// grown if the new steps are to be marked too. Track 5 of step 2 gets 1 + 5 + 12 = 18.
void FillWithMarkers(Module1& m)
{
    for (std::int32_t step = 0; step < m.SongLength; ++step)
        for (std::int32_t track = 0; track < Module1::kTracks; ++track)
            m.cell(track, step) = Marker(track, step);
}

// One empty step, the cursor on track 1 of step 0, beat spacing 4.
void VerifyStartState(const Module1& m)
{
    // A failing QCOMPARE returns from this helper only, not from the test that called it, so the
    // callers make it their last statement.
    QCOMPARE(m.SongLength, 1);
    QCOMPARE(m.Song.size(), std::size_t(6));
    for (std::int32_t track = 0; track < Module1::kTracks; ++track)
        QCOMPARE(m.cell(track, 0), kCellEmpty);
    QCOMPARE(m.CursorCol, 0);
    QCOMPARE(m.CursorRow, 0);
    QCOMPARE(m.BeatSpacing, 4);
}

} // namespace

class TestSongState : public QObject {
    Q_OBJECT

private slots:
    void startState();
    void resetRestoresStartState();
    void extendGrowsToTheCursorStep();
    void extendAtTheEndAddsOneStep();
    void extendInsideTheSongChangesNothing();
    void dropLastStepDiscardsOnlyTheLastStep();
    void dropLastStepKeepsOneStep();
    void decodingInvertsEncoding();
    void semitonesOfNotes();
    void noteText_data();
    void noteText();
};

void TestSongState::startState() { VerifyStartState(Module1()); }

void TestSongState::resetRestoresStartState()
{
    Module1 m;
    // Whatever the final check looks at is first moved off its start value; column 7 with first
    // visible step 20 gives 28 steps.
    m.CursorCol = 7;
    m.ExtendSongToCursor(20);
    FillWithMarkers(m);
    m.CursorRow = 6;
    m.BeatSpacing = 9;
    m.reset();
    VerifyStartState(m);
}

void TestSongState::extendGrowsToTheCursorStep()
{
    Module1 m;
    FillWithMarkers(m);
    m.CursorCol = 3;
    m.ExtendSongToCursor(500);
    // The cursor stands on step 500 + 3, and steps count from 0, so the song needs 504 of them.
    QCOMPARE(m.SongLength, 504);
    QCOMPARE(m.Song.size(), std::size_t(504 * 6));
    for (std::int32_t track = 0; track < Module1::kTracks; ++track) {
        QCOMPARE(m.cell(track, 0), Marker(track, 0));
        for (std::int32_t step = 1; step < 504; ++step)
            QCOMPARE(m.cell(track, step), kCellEmpty);
    }
}

void TestSongState::extendAtTheEndAddsOneStep()
{
    Module1 m;
    m.CursorCol = 2;
    m.ExtendSongToCursor(0);
    QCOMPARE(m.SongLength, 3);
    // Marked only now that there are three steps, so that the next growth can be seen to keep them
    // all.
    FillWithMarkers(m);
    m.CursorCol = 3; // the step just past the end
    m.ExtendSongToCursor(0);
    QCOMPARE(m.SongLength, 4);
    for (std::int32_t track = 0; track < Module1::kTracks; ++track) {
        for (std::int32_t step = 0; step < 3; ++step)
            QCOMPARE(m.cell(track, step), Marker(track, step));
        QCOMPARE(m.cell(track, 3), kCellEmpty);
    }
}

void TestSongState::extendInsideTheSongChangesNothing()
{
    Module1 m;
    m.CursorCol = 15;
    m.ExtendSongToCursor(4); // 20 steps
    FillWithMarkers(m);
    // A copy and not a reference, so the calls below cannot change what they are compared with.
    const auto before = m.Song;
    // The farthest cursor is first visible step 4 plus column 15: step 19, the last of the 20.
    for (const std::int32_t firstVisible : { 0, 4 }) {
        for (std::int32_t col = 0; col < Module1::kColumns; ++col) {
            m.CursorCol = col;
            m.ExtendSongToCursor(firstVisible);
            QCOMPARE(m.SongLength, 20);
            QCOMPARE(m.Song, before);
        }
    }
}

void TestSongState::dropLastStepDiscardsOnlyTheLastStep()
{
    Module1 m;
    m.CursorCol = 2;
    m.ExtendSongToCursor(0);
    FillWithMarkers(m);
    // The last cell gets a code other than its marker, to show after regrowth whether its value
    // survived.
    m.cell(5, 2) = kCellKeyOff;
    m.DropLastStep();
    QCOMPARE(m.SongLength, 2);
    QCOMPARE(m.Song.size(), std::size_t(12));
    for (std::int32_t track = 0; track < Module1::kTracks; ++track)
        for (std::int32_t step = 0; step < 2; ++step)
            QCOMPARE(m.cell(track, step), Marker(track, step));
    // growing again brings back empty cells, not the dropped ones
    m.ExtendSongToCursor(0);
    // CursorCol is still 2, so the same call asks for step 2 again and adds the one missing step.
    QCOMPARE(m.SongLength, 3);
    for (std::int32_t track = 0; track < Module1::kTracks; ++track)
        QCOMPARE(m.cell(track, 2), kCellEmpty);
}

void TestSongState::dropLastStepKeepsOneStep()
{
    Module1 m;
    FillWithMarkers(m);
    // A song of one step is not shortened further, and its step is not cleared either.
    m.DropLastStep();
    QCOMPARE(m.SongLength, 1);
    QCOMPARE(m.Song.size(), std::size_t(6));
    for (std::int32_t track = 0; track < Module1::kTracks; ++track)
        QCOMPARE(m.cell(track, 0), Marker(track, 0));
}

// The one rule between note codes and semitones, both ways.
void TestSongState::semitonesOfNotes()
{
    const char* const names[12]
        = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    for (std::int32_t semitone = 0; semitone < 12; ++semitone) {
        const std::int32_t code = NoteOfSemitone(3, semitone);
        const DecodedNote n = DecodeNote(code);
        QCOMPARE(n.octave, 3);
        // 2 * letter + sharp counts the letters C to B in twos, leaving places for E# and B#. F#
        // is 2 * 3 + 1 = 7 on that scale, but semitone 6.
        QCOMPARE(SemitoneOfLetterSharp(2 * n.letter + n.sharp), semitone);
        // A natural has a blank where the sharp would stand, so C in octave 3 is "C 3"; trimmed()
        // takes blanks off the ends only and leaves that one.
        QCOMPARE(QByteArray::fromStdString(NoteText(code)).trimmed(),
            QByteArray(names[semitone]).leftJustified(2, ' ') + "3");
    }
    QCOMPARE(SemitoneOfLetterSharp(2 * 2 + 1), 4); // E# reads as E
    QCOMPARE(SemitoneOfLetterSharp(2 * 6 + 1), 12); // B# as the next octave's C
}

void TestSongState::decodingInvertsEncoding()
{
    for (std::int32_t octave = 0; octave <= 7; ++octave) {
        for (std::int32_t letter = 0; letter <= 6; ++letter) {
            for (std::int32_t sharp = 0; sharp <= 1; ++sharp) {
                const std::int32_t code = EncodeNote(octave, letter, sharp);
                QVERIFY(code >= 1 && code <= 126);
                // All 112 combinations, E# and B# included, have to stay clear of the two codes
                // with a meaning of their own in a cell.
                QVERIFY(code != kCellEndSignal && code != kCellKeyOff);
                const DecodedNote n = DecodeNote(code);
                QCOMPARE(n.octave, octave);
                QCOMPARE(n.letter, letter);
                QCOMPARE(n.sharp, sharp);
                QCOMPARE(NoteText(code), NoteText(letter, sharp, octave));
            }
        }
    }
}

void TestSongState::noteText_data()
{
    QTest::addColumn<std::int32_t>("code");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("lowest") << 1 << QByteArray("C 0");
    // 40 is 1 + 16 * 2 + 2 * 3 + 1: octave 2, letter 3 (F), sharp. An octave takes 16 codes though
    // its letters and sharps fill only 14, which is why B 0 is 13 and C 1 is 17.
    QTest::newRow("sharp") << 40 << QByteArray("F#2");
    QTest::newRow("natural") << 59 << QByteArray("A 3");
    QTest::newRow("highest") << 125 << QByteArray("B 7");
    QTest::newRow("first sharp") << 2 << QByteArray("C#0");
    QTest::newRow("B 0") << 13 << QByteArray("B 0");
    QTest::newRow("C 1") << 17 << QByteArray("C 1");
}

void TestSongState::noteText()
{
    QFETCH(std::int32_t, code);
    QFETCH(QByteArray, text);
    QCOMPARE(QByteArray::fromStdString(NoteText(code)), text);
}

QTEST_APPLESS_MAIN(TestSongState)
#include "tst_song_state.moc"
