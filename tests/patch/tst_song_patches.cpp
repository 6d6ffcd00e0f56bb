// A patch as a line of text and the six patches of a song file.
#include "patch/builtin_patches.h"
#include "patch/patch_text.h"
#include "songfile/song_file.h"
#include "songfile/song_patches.h"

#include <QTest>

namespace {

// Checks the one-line text form of a patch in both directions, then the same text as a "PatchN"
// line of a song file. This constant is the shared reference: the writer must produce it exactly
// for the default patch, and Replaced() damages it one spot at a time to feed the reader's
// refusals. The song file cases build on that, since a patch line that breaks is reported with the
// same message behind the track's prefix. The cases share no state and can run in any order.
const char* const kDefaultText = "ALG 4 FB 1 AMS 0 FMS 0 L 1 R 1"
                                 " OP1 0 14 40 1 31 14 6 6 6 0 0"
                                 " OP2 0 1 6 1 31 11 4 4 7 0 0"
                                 " OP3 0 1 30 1 31 9 4 3 6 0 0"
                                 " OP4 0 1 14 1 31 11 4 4 7 0 0"
                                 " NAME Piano";

// Changes the first match only, so `from` must be long enough to single out its place: "4 7 0 0"
// stands in both OP2 and OP4. A `from` that isn't found stops at the assertion, so a row can't
// pass on undamaged text.
std::string Replaced(const char* from, const char* to)
{
    std::string text = kDefaultText;
    const std::size_t at = text.find(from);
    Q_ASSERT(at != std::string::npos);
    return text.replace(at, std::strlen(from), to);
}

} // namespace

class TestSongPatches : public QObject {
    Q_OBJECT

private slots:
    void patchTextNamesEveryField();
    void everyPatchReadsBackFromItsText();
    void brokenPatchTextIsRefused_data();
    void brokenPatchTextIsRefused();
    void songFileKeepsTheSixPatches();
    void defaultPatchesWriteNoLines();
    void brokenPatchLineNamesItsTrack();
};

void TestSongPatches::patchTextNamesEveryField()
{
    QCOMPARE(QString::fromStdString(PatchToText(kDefaultPatch)), QString(kDefaultText));
}

void TestSongPatches::everyPatchReadsBackFromItsText()
{
    std::vector<FmPatch> patches(BuiltInPatches().begin(), BuiltInPatches().end());
    FmPatch odd = BuiltInPatches()[3];
    // Leading, doubled and trailing spaces must survive, so the name runs to the end of the text
    // and isn't split or trimmed like the fields before it.
    odd.name = "  two  spaces, ünïcode ";
    odd.amSensitivity = 3;
    odd.fmSensitivity = 7;
    odd.left = 0;
    odd.operators[2].amplitudeModulation = 1;
    odd.operators[0].ssgEg = 15;
    patches.push_back(odd);
    // With no name the text has to end in a bare NAME: the refusal rows reject both a missing NAME
    // and one followed by a space.
    FmPatch unnamed = kDefaultPatch;
    unnamed.name.clear();
    patches.push_back(unnamed);
    for (const FmPatch& patch : patches) {
        const std::string text = PatchToText(patch);
        const PatchTextRead read = PatchFromText(text);
        QVERIFY2(read.ok, (text + ": " + read.error).c_str());
        QVERIFY2(read.patch == patch, text.c_str());
        // Writing again proves the text itself is stable, beyond the fields being equal.
        QCOMPARE(PatchToText(read.patch), text);
    }
}

void TestSongPatches::brokenPatchTextIsRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    auto row = [](const char* what, const std::string& text, const char* error) {
        QTest::newRow(what) << QString::fromStdString(text) << error;
    };
    row("empty", "", "expected ALG where \"\" stands");
    row("ALG 8", Replaced("ALG 4", "ALG 8"), "ALG 8 is outside 0-7");
    row("R 2", Replaced("R 1", "R 2"), "R 2 is outside 0-1");
    // TL is the third number after the operator's name, so 6 becomes 130 here.
    row("OP2 TL 130", Replaced("OP2 0 1 6", "OP2 0 1 130"), "OP2 TL 130 is outside 0-127");
    // NAME in the search text ties the match to OP4, whose last number is AM.
    row("OP4 AM 2", Replaced("4 7 0 0 NAME", "4 7 0 2 NAME"), "OP4 AM 2 is outside 0-1");
    row("a letter", Replaced("OP3 0 1 30", "OP3 0 1 3O"), "OP3 TL \"3O\" is not a whole number");
    row("a sign", Replaced("FB 1", "FB +1"), "FB \"+1\" is not a whole number");
    row("a leading zero", Replaced("FB 1", "FB 01"), "FB \"01\" is not a whole number");
    // Single spaces separate the fields, so a second one yields an empty value.
    row("two spaces", Replaced("AMS 0", "AMS  0"), "AMS \"\" is not a whole number");
    // With OP2's eleventh number gone, the next word, "OP3", is read as its AM.
    row("a value short", Replaced("OP2 0 1 6 1 31 11 4 4 7 0 0", "OP2 0 1 6 1 31 11 4 4 7 0"),
        "OP2 AM \"OP3\" is not a whole number");
    row("fields out of order", Replaced("AMS 0 FMS 0", "FMS 0 AMS 0"),
        "expected AMS where \"FMS\" stands");
    row("no name field", Replaced(" NAME Piano", ""), "expected NAME where \"\" stands");
    row("a space and no name", Replaced("NAME Piano", "NAME "),
        "NAME is followed by a space and no name");
    row("a control character in the name", Replaced("Piano", "Pi\tano"),
        "the name holds a control character");
}

void TestSongPatches::brokenPatchTextIsRefused()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    const PatchTextRead read = PatchFromText(text.toStdString());
    QVERIFY(!read.ok);
    QCOMPARE(QString::fromStdString(read.error), error);
}

void TestSongPatches::songFileKeepsTheSixPatches()
{
    SongDocument song;
    SongPatches patches = kDefaultPatches;
    // Indexes count from 0 and the file's names from 1: patches[1] is written as Patch2.
    patches[1] = BuiltInPatches()[1];
    patches[5] = BuiltInPatches()[7];
    SetSongPatches(song, patches);
    const std::string text = WriteSongFile(song);
    QVERIFY2(text.find("\nPatch2 ALG 3 FB 6 ") != std::string::npos, text.c_str());
    QVERIFY2(text.find("NAME Percussion\n") != std::string::npos, text.c_str());
    // Track 1 still has its default patch, so it gets no line.
    QVERIFY(text.find("Patch1") == std::string::npos);
    const SongFileRead read = ReadSongFile(text);
    QVERIFY2(read.ok, read.errorText().c_str());
    QVERIFY(read.song.patches == patches);
    QCOMPARE(WriteSongFile(read.song), text);

    // Back to the default: the lines go.
    SetSongPatches(song, kDefaultPatches);
    QVERIFY(WriteSongFile(song).find("Patch") == std::string::npos);
}

void TestSongPatches::defaultPatchesWriteNoLines()
{
    SongDocument song;
    const std::string before = WriteSongFile(song);
    SetSongPatches(song, kDefaultPatches);
    QCOMPARE(WriteSongFile(song), before);
    QVERIFY(song.patches == kDefaultPatches);
}

void TestSongPatches::brokenPatchLineNamesItsTrack()
{
    // The song file reads each patch line once, and refuses the file at a line that breaks.
    const std::string text = "Tarnvel Ombrix Song 1\nIntro 0\nBreaks 4\nTempo 5\nLength 1\nPatch3 "
        + Replaced("OP2 0 1 6", "OP2 0 1 130") + "\nView 0\nCursor 0 0\nEnd\n";
    const SongFileRead read = ReadSongFile(text);
    QVERIFY(!read.ok);
    QCOMPARE(read.line, 6);
    QCOMPARE(QString::fromStdString(read.reason), QString("Patch3: OP2 TL 130 is outside 0-127"));
}

QTEST_APPLESS_MAIN(TestSongPatches)
#include "tst_song_patches.moc"
