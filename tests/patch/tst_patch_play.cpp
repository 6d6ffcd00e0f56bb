// ombrix-music play with a song file's patches, heard through a real sound server of the
// test's own: the same output.bin played with --song sounds the song's patch, not the default,
// and so does a patch file given with --patch.
#include "../playback/sound_server.h"
#include "../player/audio_analysis.h"

#include "patch/builtin_patches.h"
#include "patch/patch_formats.h"
#include "song/cell_codes.h"
#include "songfile/song_build.h"
#include "songfile/song_file.h"
#include "songfile/song_patches.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cmath>

namespace {

const QString kProgram = QStringLiteral(OMBRIX_MUSIC_PATH);
constexpr double kRate = 44100;
constexpr double kC3 = 130.8;

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// C3 on track 1 for 8 steps of 5 frames; the song file gives track 1 the organ.
SongDocument OrganSong()
{
    SongDocument s;
    s.resize(9);
    s.cell(0, 0) = EncodeNote(3, 0, 0);
    s.cell(0, 8) = kCellKeyOff;
    SetSongPatch(s, 0, BuiltInPatches()[5]);
    return s;
}

} // namespace

class TestPatchPlay : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void playWithSongSoundsTheSongsPatch();

private:
    // The second partial's strength over the first's, 0.1 s to 0.4 s after the note starts.
    double secondPartialShare(const QStringList& arguments);

    SoundServer m_server;
    QTemporaryDir m_dir;
};

void TestPatchPlay::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    const SongDocument song = OrganSong();
    QVERIFY(WriteFile(m_dir.filePath("output.bin"), [&] {
        const std::vector<std::uint8_t> bytes = BuildSongBytes(song);
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    }()));
    QVERIFY(
        WriteFile(m_dir.filePath("song.ombrix"), QByteArray::fromStdString(WriteSongFile(song))));
    const std::vector<std::uint8_t> organ = EncodeDmp(BuiltInPatches()[5]);
    QVERIFY(WriteFile(m_dir.filePath("organ.dmp"),
        QByteArray(reinterpret_cast<const char*>(organ.data()), qsizetype(organ.size()))));
}

double TestPatchPlay::secondPartialShare(const QStringList& arguments)
{
    if (!m_server.startRecording()) {
        qWarning("%s", qPrintable(m_server.error()));
        return 0;
    }
    QProcess process;
    process.setProcessEnvironment(m_server.environment());
    process.start(kProgram, arguments);
    const bool finished = process.waitForFinished(30000);
    QThread::msleep(300);
    const std::vector<double> recording = m_server.stopRecording();
    if (!finished || process.exitCode() != 0) {
        qWarning("play failed: %s", process.readAllStandardError().constData());
        return 0;
    }
    const std::size_t onset = OnsetOf(recording, kC3, kRate);
    const std::size_t from = onset + 4410;
    if (from + 13230 > recording.size())
        return 0;
    const std::span<const double> held = std::span(recording).subspan(from, 13230);
    return Magnitude(held, 2 * kC3, kRate) / Magnitude(held, kC3, kRate);
}

void TestPatchPlay::playWithSongSoundsTheSongsPatch()
{
    const QString music = m_dir.filePath("output.bin");
    const double piano = secondPartialShare({ "play", "-q", music });
    const double organ
        = secondPartialShare({ "play", "-q", music, "--song", m_dir.filePath("song.ombrix") });
    const double ownPatches = secondPartialShare({ "play", "-q", m_dir.filePath("song.ombrix") });
    const double patchFile = secondPartialShare(
        { "play", "-q", music, "--patch", "1=" + m_dir.filePath("organ.dmp") });
    const QString shares
        = QString("second partial at %1 (default), %2 (--song), %3 (song file), %4 (--patch)")
              .arg(piano)
              .arg(organ)
              .arg(ownPatches)
              .arg(patchFile);
    QVERIFY2(piano > 0 && organ > 0 && ownPatches > 0 && patchFile > 0, qPrintable(shares));
    QVERIFY2(std::abs(std::log2(patchFile / organ)) < 0.5, qPrintable(shares));
    // The organ holds its second partial (a drawbar at twice the pitch); the piano's fades.
    QVERIFY2(std::abs(std::log2(organ / piano)) > 1, qPrintable(shares));
    QVERIFY2(std::abs(std::log2(ownPatches / organ)) < 0.5, qPrintable(shares));
}

QTEST_GUILESS_MAIN(TestPatchPlay)
#include "tst_patch_play.moc"
