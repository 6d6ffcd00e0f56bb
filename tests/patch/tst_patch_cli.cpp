// ombrix-music playing a song file's patches: vgm, wav and rom take them from --song for an
// output.bin (which has no room for patches) and from the song file itself when given one.
#include "../player/audio_analysis.h"
#include "../test_files.h"
#include "../tool_run.h"

#include "megadrive/patch_bytes.h"
#include "patch/builtin_patches.h"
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

QByteArray BytesOf(const std::vector<std::uint8_t>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
}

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
    s.resize(9);
    s.cell(0, 0) = EncodeNote(3, 0, 0);
    s.cell(1, 0) = EncodeNote(3, 4, 0);
    s.cell(0, 8) = kCellKeyOff;
    s.cell(1, 8) = kCellKeyOff;
    SetSongPatches(s, OrganAndBellPatches());
    return s;
}

// The VGM and WAV bytes the library makes of `music` with `patches`.
QByteArray VgmOf(const QByteArray& music, const SongPatches& patches)
{
    const std::vector<std::uint8_t> bytes(music.begin(), music.end());
    return BytesOf(WriteVgm(ReadMusicFile(bytes), patches).bytes);
}

QByteArray WavOf(const QByteArray& vgm)
{
    std::vector<std::uint8_t> wav;
    MemorySink sink(wav);
    const std::vector<std::uint8_t> bytes(vgm.begin(), vgm.end());
    if (!RenderWav(bytes, sink).ok)
        qWarning("render failed");
    return BytesOf(wav);
}

// Folder with output.bin of the song and the song file itself.
struct Files {
    Files()
    {
        music = BytesOf(BuildSongBytes(OrganAndBellSong()));
        ok = WriteFile(path("output.bin"), music)
            && WriteFile(
                path("song.ombrix"), QByteArray::fromStdString(WriteSongFile(OrganAndBellSong())));
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    QByteArray music;
    bool ok = false;
};

} // namespace

class TestPatchCli : public QObject {
    Q_OBJECT

private slots:
    void vgmPlaysTheSongFilesPatches();
    void wavWithSongDiffersFromTheDefaultRender();
    void romCarriesTheSongFilesPatches();
    void songOptionRefusals_data();
    void songOptionRefusals();
};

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
    SongDocument plain = OrganAndBellSong();
    SetSongPatches(plain, kDefaultPatches);
    QVERIFY(WriteFile(f.path("plain.ombrix"), QByteArray::fromStdString(WriteSongFile(plain))));
    r = RunOmbrixMusic(
        { "vgm", f.path("song.ombrix"), "--song=" + f.path("plain.ombrix"), "-o", out });
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QCOMPARE(ReadFile(out), VgmOf(f.music, kDefaultPatches));
}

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
    QCOMPARE(withSong.size(), plain.size());

    // The organ on C3 holds its second partial, which the piano's fades: the spectrum differs.
    auto partialShare = [](const QByteArray& wav) {
        const std::vector<std::uint8_t> bytes(wav.begin(), wav.end());
        const std::vector<double> left = LeftChannel(bytes);
        const std::span<const double> late = std::span(left).subspan(13230, 8820); // 0.3-0.5 s
        const double c3 = 130.8;
        return Magnitude(late, 2 * c3, 44100) / Magnitude(late, c3, 44100);
    };
    const double organ = partialShare(withSong);
    const double piano = partialShare(plain);
    QVERIFY2(std::abs(std::log2(organ / piano)) > 1,
        qPrintable(QString("second partial at %1 and %2 of the first").arg(organ).arg(piano)));
}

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
    for (const FmPatch& patch : { BuiltInPatches()[5], BuiltInPatches()[4] }) {
        const auto bytes = PatchBytes(patch);
        const QByteArray wanted(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        QVERIFY2(rom.contains(wanted), patch.name.c_str());
        QVERIFY2(!plain.contains(wanted), patch.name.c_str());
    }
}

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
}

void TestPatchCli::songOptionRefusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    Files f;
    QVERIFY(f.ok);
    std::string broken = WriteSongFile(OrganAndBellSong());
    const std::string bell = "Patch2 ALG 4 FB 0 AMS 0 FMS 0 L 1 R 1 OP1 3 7 34 ";
    const std::size_t at = broken.find(bell);
    QVERIFY(at != std::string::npos);
    broken.replace(at, bell.size(), "Patch2 ALG 4 FB 0 AMS 0 FMS 0 L 1 R 1 OP1 3 7 200 ");
    QVERIFY(WriteFile(f.path("broken.ombrix"), QByteArray::fromStdString(broken)));
    arguments.replaceInStrings("@", f.dir.path());
    const ToolRun r = RunOmbrixMusic(arguments);
    QCOMPARE(r.status, status);
    QCOMPARE(r.err, message.replace("@", f.dir.path()));
    QVERIFY(!QFile::exists(f.path("x")));
}

QTEST_APPLESS_MAIN(TestPatchCli)
#include "tst_patch_cli.moc"
