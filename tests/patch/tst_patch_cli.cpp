// ombrix-music playing a song file's patches: vgm, wav and rom take them from --song for an
// output.bin (which has no room for patches) and from the song file itself when given one.
#include "../player/audio_analysis.h"
#include "../test_files.h"
#include "../tool_run.h"

#include "megadrive/patch_bytes.h"
#include "patch/builtin_patches.h"
#include "patch/patch_file.h"
#include "patch/patch_formats.h"
#include "patch/patch_text.h"
#include "player/music_file.h"
#include "player/vgm_writer.h"
#include "player/wav_renderer.h"
#include "song/cell_codes.h"
#include "songfile/song_build.h"
#include "songfile/song_file.h"
#include "songfile/song_patches.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// The QByteArray constructor copies the bytes, so the result may outlive the vector, as it must
// for the temporaries passed in here.
QByteArray BytesOf(const std::vector<std::uint8_t>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
}

// The patches that the tests expect from song.ombrix. Index 0 is track 1; tracks 3 to 6 keep the
// defaults, so a test can tell a replaced track from one left alone.
SongPatches OrganAndBellPatches()
{
    SongPatches patches = kDefaultPatches;
    patches[0] = BuiltInPatches()[5];
    patches[1] = BuiltInPatches()[4];
    return patches;
}

// C3 on track 1 and G3 on track 2 for 8 steps; Organ on track 1, Bell on track 2.
SongDocument OrganAndBellSong()
{
    SongDocument s;
    // Nine steps, 0 to 8: the notes sound through steps 0 to 7, and the key-offs need a row of
    // their own at step 8.
    s.resize(9);
    s.cell(0, 0) = EncodeNote(3, 0, 0);
    s.cell(1, 0) = EncodeNote(3, 4, 0);
    s.cell(0, 8) = kCellKeyOff;
    s.cell(1, 8) = kCellKeyOff;
    // The patches travel only in the text that WriteSongFile makes. The bytes from BuildSongBytes
    // have no room for them, and that difference is what the --song tests rest on.
    SetSongPatches(s, OrganAndBellPatches());
    return s;
}

// The VGM and WAV bytes the library makes of `music` with `patches`.
QByteArray VgmOf(const QByteArray& music, const SongPatches& patches)
{
    const std::vector<std::uint8_t> bytes(music.begin(), music.end());
    return BytesOf(WriteVgm(ReadMusicFile(bytes), patches).bytes);
}

// Takes VGM bytes, not music data, so callers chain it as WavOf(VgmOf(music, patches)). The
// patches are already in the VGM by then, which is why none are passed here.
QByteArray WavOf(const QByteArray& vgm)
{
    std::vector<std::uint8_t> wav;
    // The sink writes into the vector above, which therefore has to be declared first and is read
    // only once the render is over.
    MemorySink sink(wav);
    const std::vector<std::uint8_t> bytes(vgm.begin(), vgm.end());
    if (!RenderWav(bytes, sink, {}, kSetUpSettleSamples).ok) // from the song's time 0, as `wav`
        qWarning("render failed");
    return BytesOf(wav);
}

// Folder with output.bin of the song and the song file itself.
struct Files {
    // Writes the input files and records in ok whether all of them were written; the && chain
    // stops at the first failure. Each test builds its own Files, so rows and tests never see each
    // other's output.
    Files()
    {
        // The same bytes go into output.bin and stay in memory, so a test can work out the
        // expected result from exactly what the tool is given.
        music = BytesOf(BuildSongBytes(OrganAndBellSong()));
        ok = WriteFile(path("output.bin"), music)
            && WriteFile(
                path("song.ombrix"), QByteArray::fromStdString(WriteSongFile(OrganAndBellSong())))
            && WriteFile(path("brass.tfi"), BytesOf(EncodeTfi(BuiltInPatches()[2])))
            && WriteFile(path("short.tfi"), QByteArray(41, '\0'));
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    // Removes the folder and all that the tool wrote there when Files goes out of scope.
    QTemporaryDir dir;
    QByteArray music;
    // Stays false if a write fails. Tests check it before they run the tool, so that a full disk
    // is not mistaken for a fault of the tool.
    bool ok = false;
};

} // namespace

// The tests run the program itself and look at its exit status, its standard error and the files
// it leaves. Expected files are mostly not stored but made by calling the library on the same
// input, so these tests show that the command line picks the right patches, not that the sound
// data is right in itself.
class TestPatchCli : public QObject {
    Q_OBJECT

private slots:
    void vgmPlaysTheSongFilesPatches();
    void wavWithSongDiffersFromTheDefaultRender();
    void romCarriesTheSongFilesPatches();
    void songOptionRefusals_data();
    void songOptionRefusals();
    void patchOptionPutsAFileOnATrack();
    void patchCommandPrintsAndConverts();
#ifdef TOT_SHARED_PATCHES
    // Built only where the shared patch files are at hand; the declaration and the body stand
    // under the same macro and must stay so.
    void realFilesPrintAndConvert();
#endif
};

// Three runs write to the same out.vgm, each over the last one, so each comparison has to come
// before the next run.
void TestPatchCli::vgmPlaysTheSongFilesPatches()
{
    Files f;
    QVERIFY(f.ok);
    const QString out = f.path("out.vgm");
    ToolRun r = RunOmbrixMusic(
        { "vgm", f.path("output.bin"), "--song", f.path("song.ombrix"), "-o", out });
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QCOMPARE(ReadFile(out), VgmOf(f.music, OrganAndBellPatches()));

    // A song file played directly uses its own patches; --song=FILE puts others in their place.
    r = RunOmbrixMusic({ "vgm", f.path("song.ombrix"), "-o", out });
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QCOMPARE(ReadFile(out), VgmOf(f.music, OrganAndBellPatches()));
    // The same notes with default patches. As only the patches differ, f.music still serves for
    // the expected VGM, and a result with organ and bell would show that --song was passed over.
    SongDocument plain = OrganAndBellSong();
    SetSongPatches(plain, kDefaultPatches);
    QVERIFY(WriteFile(f.path("plain.ombrix"), QByteArray::fromStdString(WriteSongFile(plain))));
    // Also covers the spelling with an equals sign; the first run used two separate arguments.
    r = RunOmbrixMusic(
        { "vgm", f.path("song.ombrix"), "--song=" + f.path("plain.ombrix"), "-o", out });
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QCOMPARE(ReadFile(out), VgmOf(f.music, kDefaultPatches));
}

// Compares both renders byte for byte with the library's, then measures the sound itself, so that
// the test does not pass on two renders that differ in some inaudible way.
void TestPatchCli::wavWithSongDiffersFromTheDefaultRender()
{
    Files f;
    QVERIFY(f.ok);
    ToolRun r = RunOmbrixMusic({ "wav", f.path("output.bin"), "-q", "-o", f.path("default.wav") });
    QVERIFY2(r.status == 0, qPrintable(r.err));
    r = RunOmbrixMusic(
        { "wav", f.path("output.bin"), "--song", f.path("song.ombrix"), "-o", f.path("song.wav") });
    QVERIFY2(r.status == 0, qPrintable(r.err));
    const QByteArray withSong = ReadFile(f.path("song.wav"));
    const QByteArray plain = ReadFile(f.path("default.wav"));
    QCOMPARE(withSong, WavOf(VgmOf(f.music, OrganAndBellPatches())));
    QCOMPARE(plain, WavOf(VgmOf(f.music, kDefaultPatches)));
    // The length comes from the notes and not from the patches, so both files must have the same
    // size.
    QCOMPARE(withSong.size(), plain.size());

    // The organ on C3 holds its second partial, which the piano's fades: the spectrum differs.
    auto partialShare = [](const QByteArray& wav) {
        // Divides the strength of the second partial (2 x 130.8 = 261.6 Hz) by that of the first,
        // which takes the loudness of the patch out of the comparison. At 44100 samples a second
        // the window starts at 0.3 x 44100 = 13230 and is 0.2 x 44100 = 8820 long, well after the
        // attack and before the key-off.
        const std::vector<std::uint8_t> bytes(wav.begin(), wav.end());
        const std::vector<double> left = LeftChannel(bytes);
        const std::span<const double> late = std::span(left).subspan(13230, 8820); // 0.3-0.5 s
        const double c3 = 130.8;
        return Magnitude(late, 2 * c3, 44100) / Magnitude(late, c3, 44100);
    };
    const double organ = partialShare(withSong);
    const double piano = partialShare(plain);
    // The logarithm makes the check work both ways: the shares must differ by more than a factor
    // of two, whichever is larger. A quotient of 4 gives 2 and one of 0.25 gives -2, and both
    // pass.
    QVERIFY2(std::abs(std::log2(organ / piano)) > 1,
        qPrintable(QString("second partial at %1 and %2 of the first").arg(organ).arg(piano)));
}

// Searches the whole ROM for the patch bytes, so the test does not depend on where they are
// placed. The ROM made without --song must not hold them; otherwise finding them would prove
// nothing.
void TestPatchCli::romCarriesTheSongFilesPatches()
{
    Files f;
    QVERIFY(f.ok);
    ToolRun r = RunOmbrixMusic(
        { "rom", f.path("output.bin"), "--song", f.path("song.ombrix"), "-o", f.path("song.md") });
    QVERIFY2(r.status == 0, qPrintable(r.err));
    r = RunOmbrixMusic({ "rom", f.path("output.bin"), "-o", f.path("plain.md") });
    QVERIFY2(r.status == 0, qPrintable(r.err));
    const QByteArray rom = ReadFile(f.path("song.md"));
    const QByteArray plain = ReadFile(f.path("plain.md"));
    // The same two indices as in OrganAndBellPatches; change them together.
    for (const FmPatch& patch : { BuiltInPatches()[5], BuiltInPatches()[4] }) {
        const auto bytes = PatchBytes(patch);
        const QByteArray wanted(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        QVERIFY2(rom.contains(wanted), patch.name.c_str());
        QVERIFY2(!plain.contains(wanted), patch.name.c_str());
    }
}

// Each row is a command line, its exit status and the whole of standard error. Status 1 is for a
// file that cannot be read, used or written; status 2 is for a wrong command line, and those
// messages end in "(try --help)".
void TestPatchCli::songOptionRefusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message"); // "@" stands for the folder

    QTest::newRow("missing song file")
        << QStringList { "vgm", "@/output.bin", "--song", "@/none.ombrix", "-o", "@/x" } << 1
        << "ombrix-music: @/none.ombrix: No such file or directory\n";
    QTest::newRow("music data as the song file")
        << QStringList { "wav", "@/output.bin", "--song", "@/output.bin", "-o", "@/x" } << 1
        << "ombrix-music: @/output.bin: not a song file (its first line is not \"Tarnvel "
           "Ombrix Song 1\")\n";
    // broken.ombrix is not one of the files that Files makes: songOptionRefusals writes it for
    // every row, with a total level of 200 in the second patch.
    QTest::newRow("a broken patch line")
        << QStringList { "vgm", "@/output.bin", "--song", "@/broken.ombrix", "-o", "@/x" } << 1
        << "ombrix-music: @/broken.ombrix: not a song this program reads: line 7: Patch2: OP1 TL "
           "200 "
           "is outside 0-127\n";
    QTest::newRow("a broken patch line in the input")
        << QStringList { "vgm", "@/broken.ombrix", "-o", "@/x" } << 1
        << "ombrix-music: @/broken.ombrix: not a song this program reads: line 7: Patch2: OP1 TL "
           "200 "
           "is outside 0-127\n";
    QTest::newRow("play with a missing song file")
        << QStringList { "play", "@/output.bin", "--song", "@/none.ombrix" } << 1
        << "ombrix-music: @/none.ombrix: No such file or directory\n";
    QTest::newRow("rom with a missing song file")
        << QStringList { "rom", "@/output.bin", "--song", "@/none.ombrix", "-o", "@/x" } << 1
        << "ombrix-music: @/none.ombrix: No such file or directory\n";
    QTest::newRow("list has no patches")
        << QStringList { "list", "@/output.bin", "--song", "@/song.ombrix" } << 2
        << "ombrix-music: --song is only for vgm, wav, rom and play (try --help)\n";
    QTest::newRow("--song without its file") << QStringList { "vgm", "@/output.bin", "--song" } << 2
                                             << "ombrix-music: option --song needs a song file "
                                                "(try --help)\n";
    QTest::newRow("--patch with a missing file")
        << QStringList { "vgm", "@/output.bin", "--patch", "2=@/none.tfi", "-o", "@/x" } << 1
        << "ombrix-music: @/none.tfi: No such file or directory\n";
    // The first equals sign ends the option's name and the second parts the track from the file,
    // so both have to be handled in this spelling.
    QTest::newRow("--patch with a broken file")
        << QStringList { "wav", "@/output.bin", "--patch=3=@/short.tfi", "-o", "@/x" } << 1
        << "ombrix-music: @/short.tfi: a TFI file is 42 bytes, this one has 41\n";
    QTest::newRow("play --patch with a broken file")
        << QStringList { "play", "@/output.bin", "--patch", "1=@/short.tfi" } << 1
        << "ombrix-music: @/short.tfi: a TFI file is 42 bytes, this one has 41\n";
    QTest::newRow("rom --patch with a song file as the patch")
        << QStringList { "rom", "@/output.bin", "--patch", "1=@/song.ombrix", "-o", "@/x" } << 1
        << "ombrix-music: @/song.ombrix: not a patch file (the name ends in none of .tfi, .vgi, "
           ".dmp, .y12, .opm)\n";
    QTest::newRow("--patch on track 7")
        << QStringList { "vgm", "@/output.bin", "--patch", "7=@/brass.tfi", "-o", "@/x" } << 2
        << "ombrix-music: option --patch needs TRACK=FILE, TRACK from 1 to 6, not 7=@/brass.tfi "
           "(try --help)\n";
    QTest::newRow("--patch twice on one track") << QStringList {
        "vgm", "@/output.bin", "--patch", "1=@/brass.tfi", "--patch", "1=@/brass.tfi", "-o", "@/x"
    } << 2 << "ombrix-music: option --patch gives track 1 twice (try --help)\n";
    QTest::newRow("--patch on list")
        << QStringList { "list", "@/output.bin", "--patch", "1=@/brass.tfi" } << 2
        << "ombrix-music: --patch is only for vgm, wav, rom and play (try --help)\n";
    // The output is named x.dmp here, a format that can be written, so that the refusal comes from
    // the input; the check after the run looks for this name too.
    QTest::newRow("patch of a broken file") << QStringList { "patch", "@/short.tfi", "-o",
        "@/x.dmp" } << 1 << "ombrix-music: @/short.tfi: a TFI file is 42 bytes, this one has 41\n";
    // The input is good here and the output name has no ending, so the refusal is about the output
    // alone.
    QTest::newRow("patch to a format not written")
        << QStringList { "patch", "@/brass.tfi", "-o", "@/x" } << 1
        << "ombrix-music: @/x: cannot write: patches are written as TFI or DMP (a name ending in "
           ".tfi or .dmp)\n";
    QTest::newRow("patch --old-dmp of a TFI file") << QStringList { "patch", "@/brass.tfi",
        "--old-dmp" } << 1 << "ombrix-music: @/brass.tfi: --old-dmp reads DMP files only\n";
    QTest::newRow("--old-dmp on vgm") << QStringList { "vgm", "@/output.bin", "--old-dmp", "-o",
        "@/x" } << 2 << "ombrix-music: --old-dmp is only for patch (try --help)\n";
}

// Runs one row and checks that a refused command leaves no output file behind, besides comparing
// its status and message.
void TestPatchCli::songOptionRefusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    Files f;
    QVERIFY(f.ok);
    // Starts from a valid song file and changes one number, so the message can only be about that
    // number: in the OP1 group 3 7 34 the third value, TL, becomes 200.
    std::string broken = WriteSongFile(OrganAndBellSong());
    const std::string bell = "Patch2 ALG 4 FB 0 AMS 0 FMS 0 L 1 R 1 OP1 3 7 34 ";
    const std::size_t at = broken.find(bell);
    // If the layout of the song file or the Bell patch changes, the text is no longer found and
    // the test stops here, instead of running the rows on a file that is not broken.
    QVERIFY(at != std::string::npos);
    broken.replace(at, bell.size(), "Patch2 ALG 4 FB 0 AMS 0 FMS 0 L 1 R 1 OP1 3 7 200 ");
    QVERIFY(WriteFile(f.path("broken.ombrix"), QByteArray::fromStdString(broken)));
    // Replaces the mark inside longer arguments too, so 2=@/none.tfi becomes 2= followed by the
    // full path. Both calls of replace change the fetched copies, not the table.
    arguments.replaceInStrings("@", f.dir.path());
    const ToolRun r = RunOmbrixMusic(arguments);
    QCOMPARE(r.status, status);
    QCOMPARE(r.err, message.replace("@", f.dir.path()));
    QVERIFY(!QFile::exists(f.path("x")));
    QVERIFY(!QFile::exists(f.path("x.dmp")));
}

// Tracks count from 1 on the command line and from 0 in SongPatches: --patch 2 is expected[1] and
// --patch 5 is expected[4].
void TestPatchCli::patchOptionPutsAFileOnATrack()
{
    Files f;
    QVERIFY(f.ok);
    const QString out = f.path("out.vgm");
    // Over the song's own patch on track 2, and over the default on track 5.
    ToolRun r = RunOmbrixMusic({ "vgm", f.path("output.bin"), "--song", f.path("song.ombrix"),
        "--patch", "2=" + f.path("brass.tfi"), "--patch=5=" + f.path("brass.tfi"), "-o", out });
    QVERIFY2(r.status == 0, qPrintable(r.err));
    // Putting a patch over one from the song is a normal use, so it must not even give a warning.
    QCOMPARE(r.err, QString());
    FmPatch brass = BuiltInPatches()[2];
    brass.name = "brass"; // TFI keeps no name
    SongPatches expected = OrganAndBellPatches();
    expected[1] = brass;
    expected[4] = brass;
    QCOMPARE(ReadFile(out), VgmOf(f.music, expected));

    // A song file given as FILE: over its own patch too; wav renders the same VGM.
    r = RunOmbrixMusic({ "wav", f.path("song.ombrix"), "--patch", "2=" + f.path("brass.tfi"), "-o",
        out + ".wav" });
    QVERIFY2(r.status == 0, qPrintable(r.err));
    // Starts again from the song's patches, because this run gives no patch for track 5 and that
    // track must be back at its default.
    SongPatches withBrass = OrganAndBellPatches();
    withBrass[1] = brass;
    QCOMPARE(ReadFile(out + ".wav"), WavOf(VgmOf(f.music, withBrass)));

    r = RunOmbrixMusic({ "rom", f.path("output.bin"), "--patch", "6=" + f.path("brass.tfi"), "-o",
        f.path("brass.md") });
    QVERIFY2(r.status == 0, qPrintable(r.err));
    const auto bytes = PatchBytes(brass);
    QVERIFY(ReadFile(f.path("brass.md"))
                .contains(QByteArray(reinterpret_cast<const char*>(bytes.data()), bytes.size())));

    // The output may not be one of the patch files: it stays as it was.
    const QByteArray before = ReadFile(f.path("brass.tfi"));
    r = RunOmbrixMusic({ "vgm", f.path("output.bin"), "--patch", "1=" + f.path("brass.tfi"), "-o",
        f.path("brass.tfi") });
    QCOMPARE(r.status, 1);
    QCOMPARE(r.err,
        "ombrix-music: " + f.path("brass.tfi") + ": cannot write: it is the input file "
            + f.path("brass.tfi") + ", which stays as it was\n");
    QCOMPARE(ReadFile(f.path("brass.tfi")), before);
}

// Follows one patch through printing, conversion both ways, a conversion that loses a field, and
// the earlier DMP layout. Later steps read files written by earlier ones, so their order matters.
void TestPatchCli::patchCommandPrintsAndConverts()
{
    Files f;
    QVERIFY(f.ok);
    ToolRun r = RunOmbrixMusic({ "patch", f.path("brass.tfi") });
    QVERIFY2(r.status == 0, qPrintable(r.err));
    FmPatch brass = BuiltInPatches()[2];
    // The printed name is the file's name without its ending, so the expected patch must be
    // renamed before it is turned into text.
    brass.name = "brass";
    QCOMPARE(r.out, QString::fromStdString(PatchToLines(brass)));
    // The comparison above only shows that the tool and PatchToLines agree. These fixed pieces of
    // text fail if the format itself changes.
    QVERIFY(r.out.startsWith("ALG 3\nFB 7\nAMS 0\nFMS 0\nL 1\nR 1\nOP1 DT 0\nOP1 MUL 1\n"));
    QVERIFY(r.out.endsWith("OP4 AM 0\nNAME brass\n"));
    // Six channel lines (ALG, FB, AMS, FMS, L, R), eleven for each of four operators and one for
    // the name: 6 + 44 + 1 = 51.
    QCOMPARE(r.out.count('\n'), 6 + 4 * 11 + 1);

    // TFI to DMP and back: the same fields; the same bytes as the library writes.
    r = RunOmbrixMusic({ "patch", f.path("brass.tfi"), "-o", f.path("brass.dmp") });
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QCOMPARE(ReadFile(f.path("brass.dmp")), BytesOf(EncodeDmp(brass)));
    // The round trip can give back the same bytes only because Brass has AMS at 0; a patch that
    // uses it would lose it in the TFI file, as the next case shows.
    r = RunOmbrixMusic({ "patch", f.path("brass.dmp"), "-o", f.path("again.tfi") });
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QCOMPARE(ReadFile(f.path("again.tfi")), ReadFile(f.path("brass.tfi")));

    // What TFI cannot keep is named on standard error.
    FmPatch tremolo = brass;
    tremolo.amSensitivity = 2;
    QVERIFY(WriteFile(f.path("tremolo.dmp"), BytesOf(EncodeDmp(tremolo))));
    r = RunOmbrixMusic({ "patch", f.path("tremolo.dmp"), "-o", f.path("tremolo.tfi") });
    // Losing a field is a warning and not a refusal: the file is written and the status stays 0.
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QCOMPARE(r.err,
        "ombrix-music: " + f.path("tremolo.tfi")
            + ": warning: a TFI file does not keep AMS: written without it\n");

    // A DMP file of the earlier layout, converted.
    std::vector<std::uint8_t> earlier = { 11, 2, 1, 0, brass.feedback, brass.algorithm, 0 };
    for (const FmOperator& o : brass.operators) {
        for (const std::uint8_t b : { o.multiple, o.totalLevel, o.attackRate, o.firstDecayRate,
                 o.firstDecayLevel, o.releaseRate, o.amplitudeModulation, o.rateScaling, o.detune,
                 o.secondDecayRate, o.ssgEg })
            earlier.push_back(b);
    }
    QVERIFY(WriteFile(f.path("old.dmp"), BytesOf(earlier)));
    // Without the option the tool must point the user to --old-dmp.
    r = RunOmbrixMusic({ "patch", f.path("old.dmp") });
    QVERIFY(r.err.contains("ombrix-music patch --old-dmp"));
    r = RunOmbrixMusic({ "patch", "--old-dmp", f.path("old.dmp"), "-o", f.path("new.dmp") });
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QCOMPARE(ReadFile(f.path("new.dmp")), BytesOf(EncodeDmp(brass)));
}

#ifdef TOT_SHARED_PATCHES
// Works on real patch files instead of ones made by this program, and so meets values and names
// that the library's own writers would not produce.
void TestPatchCli::realFilesPrintAndConvert()
{
    QTemporaryDir dir;
    const QString y12 = SharedPatchFile("tl-bit7.y12");
    ToolRun r = RunOmbrixMusic({ "patch", y12 });
    QVERIFY2(r.status == 0, qPrintable(r.err));
    // The file holds 153, which is 128 + 25. TL has seven bits, so dropping the top one leaves 25,
    // both in the printed patch and in the warnings below.
    QVERIFY(r.out.contains("\nOP2 TL 25\n"));
    QCOMPARE(r.err,
        "ombrix-music: " + y12
            + ": warning: byte 33 (OP2 TL) is 153, outside 0-127; read as 25, the bits the chip "
              "takes\nombrix-music: "
            + y12
            + ": warning: byte 49 (OP4 TL) is 153, outside 0-127; read as 25, the bits the chip "
              "takes\n");

    // A patch of a bank by its number and by its name, converted; read back the same.
    const QString bank = SharedPatchFile("basses.opm");
    // The number and the name choose the same patch, so both passes are compared with patch 3 of
    // the bank; the second pass writes over the first one's file.
    for (const QString& choice : { QString(":3"), QString(":FRETLESS BASS") }) {
        const QString out = dir.filePath("fretless.dmp");
        r = RunOmbrixMusic({ "patch", bank + choice, "-o", out });
        QVERIFY2(r.status == 0, qPrintable(r.err));
        FmPatch expected = ReadPatchFile(bank.toStdString(), { "3", {} }).patch;
        // Reading the DMP file back gives the patch the name of that file, not its name in the
        // bank, and the comparison takes in the name.
        expected.name = "fretless";
        QVERIFY(ReadPatchFile(out.toStdString()).patch == expected);
    }
    // With no choice given, the tool takes the first patch and still succeeds, but says so in a
    // warning.
    r = RunOmbrixMusic({ "patch", bank });
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QVERIFY(r.out.endsWith("NAME Acoustic Bass\n"));
    QCOMPARE(r.err,
        "ombrix-music: " + bank
            + ": warning: took its first patch, @:0 Acoustic Bass, of 9 "
              "(choose one with "
            + bank + ":N or :NAME)\n");
    // Patches in a bank count from 0, so nine of them are 0 to 8, and 9 is the first number that
    // must be refused.
    r = RunOmbrixMusic({ "patch", bank + ":9" });
    QCOMPARE(r.status, 1);
    QCOMPARE(r.err,
        "ombrix-music: " + bank
            + ":9: it holds no patch @:9 (its 9 patches run from @:0 Acoustic Bass to @:8 Synth "
              "Bass 2)\n");
}
#endif

QTEST_APPLESS_MAIN(TestPatchCli)
#include "tst_patch_cli.moc"
