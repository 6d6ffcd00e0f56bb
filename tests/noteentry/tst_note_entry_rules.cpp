/*
 * Checks, without a window or an application object, how physical keys and MIDI note numbers turn
 * into song cell codes. Qt Test runs each test slot once per row of the slot with the same name
 * plus _data. Entered codes are compared as text made by NoteText, so a change in that function
 * can fail these rows even when the key and note mapping is intact.
 */
#include "noteentry/key_notes.h"
#include "noteentry/midi_notes.h"
#include "song/cell_codes.h"

#include <QtTest>

#include <cstdint>

class TestNoteEntryRules : public QObject {
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
    void otherKeysEnterNothing_data();
    void otherKeysEnterNothing();
    void midiNotes_data();
    void midiNotes();
};

// Rows: X11 key code of a physical key (scan code + 8), the piano's lowest octave, the text
// of the cell it enters ("off" for a key-off mark).
void TestNoteEntryRules::keys_data()
{
    QTest::addColumn<quint32>("keyCode");
    QTest::addColumn<int>("baseOctave");
    QTest::addColumn<QString>("entered");
    // The u suffix matters: Qt Test requires a streamed value to have its column's type, here
    // quint32.
    QTest::newRow("Z is C of the lowest octave") << 52u << 0 << "C 0";
    QTest::newRow("S is C#") << 39u << 0 << "C#0";
    QTest::newRow("M is B") << 58u << 3 << "B 3";
    QTest::newRow("Q is C an octave up") << 24u << 3 << "C 4";
    QTest::newRow("2 is C# an octave up") << 11u << 0 << "C#1";
    QTest::newRow("U is B an octave up") << 30u << 0 << "B 1";
    QTest::newRow("I goes on to C of the third octave") << 31u << 0 << "C 2";
    QTest::newRow("0 is D# of the third octave") << 19u << 1 << "D#3";
    // The third octave is the base plus 2, so base 5 gives octave 7.
    QTest::newRow("P is E of the third octave, at the top") << 33u << 5 << "E 7";
    QTest::newRow("1 is a key-off") << 10u << 2 << "off";
    QTest::newRow("the key left of 1 is a key-off") << 49u << 0 << "off";
}

void TestNoteEntryRules::keys()
{
    QFETCH(quint32, keyCode);
    QFETCH(int, baseOctave);
    QFETCH(QString, entered);
    const auto key = KeyNoteForKeyCode(keyCode);
    // A failed QVERIFY returns from the slot, so the empty optional is never dereferenced below.
    QVERIFY(key.has_value());
    const std::int32_t code = CellCodeForKey(*key, baseOctave);
    // The key-off code is tested first because it is a mark, not a note with a name.
    const QString text
        = code == kCellKeyOff ? QStringLiteral("off") : QString::fromStdString(NoteText(code));
    QCOMPARE(text, entered);
}

void TestNoteEntryRules::otherKeysEnterNothing_data()
{
    QTest::addColumn<quint32>("keyCode");
    QTest::newRow("A (between the rows' notes)") << 38u;
    QTest::newRow("F (no black key between E and F)") << 41u;
    QTest::newRow("K") << 45u;
    QTest::newRow("4 (no black key between E and F)") << 13u;
    QTest::newRow("8 (no black key between B and C)") << 17u;
    QTest::newRow("left arrow") << 113u;
    QTest::newRow("Delete") << 119u;
    QTest::newRow("Page Up") << 112u;
    QTest::newRow("space") << 65u;
    QTest::newRow("no key code (offscreen)") << 0u;
}

void TestNoteEntryRules::otherKeysEnterNothing()
{
    QFETCH(quint32, keyCode);
    QVERIFY(!KeyNoteForKeyCode(keyCode).has_value());
}

// The octave is the number divided by 12, less 1, and the remainder picks the name: 69 is 5 * 12 +
// 9, giving A of octave 4. Clamping changes the octave alone: 118 is 9 * 12 + 10, A# of octave 8,
// entered as A#7.
void TestNoteEntryRules::midiNotes_data()
{
    QTest::addColumn<int>("midiNote");
    QTest::addColumn<QString>("entered");
    QTest::newRow("middle C is C of octave 4") << 60 << "C 4";
    QTest::newRow("A 440") << 69 << "A 4";
    QTest::newRow("C of octave 0") << 12 << "C 0";
    QTest::newRow("B of octave 7, the piano's top") << 107 << "B 7";
    QTest::newRow("below the piano: clamped up, name kept") << 1 << "C#0";
    QTest::newRow("MIDI note 0") << 0 << "C 0";
    QTest::newRow("above the piano: clamped down, name kept") << 118 << "A#7";
    QTest::newRow("MIDI note 127") << 127 << "G 7";
}

void TestNoteEntryRules::midiNotes()
{
    QFETCH(int, midiNote);
    QFETCH(QString, entered);
    QCOMPARE(QString::fromStdString(NoteText(CellCodeForMidiNote(midiNote))), entered);
}

QTEST_APPLESS_MAIN(TestNoteEntryRules)
#include "tst_note_entry_rules.moc"
