// The loop of a VGM: a song file's Loop step marks the VGM header's loop offset and sample
// count at exactly that step's time, by ombrix-music vgm; the rest of the file as without it;
// ombrix-music wav --loops plays the loop again.
#include "player/vgm_loop.h"
#include "player/vgm_writer.h"
#include "tests/tool_run.h"

#include <QTemporaryDir>
#include <QTest>

#include <cstdint>
#include <vector>

namespace {

std::uint32_t Word32(const QByteArray& b, int at)
{
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8
        | static_cast<std::uint8_t>(b[at + 2]) << 16
        | static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}

// The samples waited by the commands from the data's start up to byte `end` (the commands
// these files hold: YM2612 and PSG writes and waits).
std::uint32_t SamplesBefore(const QByteArray& b, int end)
{
    int at = 0x34 + static_cast<int>(Word32(b, 0x34));
    std::uint32_t time = 0;
    while (at < end) {
        const auto op = static_cast<std::uint8_t>(b[at]);
        if (op == 0x61) {
            time
                += static_cast<std::uint8_t>(b[at + 1]) | static_cast<std::uint8_t>(b[at + 2]) << 8;
            at += 3;
        } else if (op == 0x62) {
            time += 735;
            at += 1;
        } else if (op >= 0x70 && op <= 0x7F) {
            time += op - 0x70 + 1;
            at += 1;
        } else if (op == 0x50) {
            at += 2;
        } else if (op == 0x52 || op == 0x53) {
            at += 3;
        } else {
            qFatal("unexpected command %02x", op);
        }
    }
    return time;
}

QByteArray SongFile(const char* loopLine)
{
    return QByteArray("Tarnvel Ombrix Song 1\nIntro 0\nBreaks 4\nTempo 5\nLength 8\n") + loopLine
        + "View 0\nCursor 0 0\n0 C3 . . . . .\n1 E3 . . . . .\n3 G3 . . . . .\n5 C4 . . . . .\n"
          "7 off . . . . .\nEnd\n";
}

QByteArray VgmOf(const QTemporaryDir& dir, const QByteArray& song, const char* name)
{
    QFile file(dir.filePath(QString(name) + ".ombrix"));
    if (!file.open(QIODevice::WriteOnly) || file.write(song) != song.size())
        qFatal("cannot write the song");
    file.close();
    const ToolRun run
        = RunOmbrixMusic({ "vgm", file.fileName(), "-o", dir.filePath(QString(name) + ".vgm") });
    if (run.status != 0)
        qFatal("vgm failed: %s", qPrintable(run.err));
    QFile vgm(dir.filePath(QString(name) + ".vgm"));
    if (!vgm.open(QIODevice::ReadOnly))
        qFatal("no vgm");
    return vgm.readAll();
}

} // namespace

class TestVgmLoop : public QObject {
    Q_OBJECT

private slots:
    void songLoopMarksTheVgmAtItsStep();
    void wavPlaysTheLoopAgain();
    void loopPastTheEndIsRefused();
};

void TestVgmLoop::songLoopMarksTheVgmAtItsStep()
{
    QTemporaryDir dir;
    const QByteArray once = VgmOf(dir, SongFile(""), "once");
    QCOMPARE(Word32(once, 0x1C), 0u);
    QCOMPARE(Word32(once, 0x20), 0u);
    // Step 3 (a note) and step 2 (within a wait, which is split there).
    for (const int step : { 3, 2 }) {
        const QByteArray looped
            = VgmOf(dir, SongFile(qPrintable(QString("Loop %1\n").arg(step))), "looped");
        const std::uint32_t total = Word32(looped, 0x18);
        QCOMPARE(total, Word32(once, 0x18));
        const int offset = 0x1C + static_cast<int>(Word32(looped, 0x1C));
        QVERIFY(Word32(looped, 0x1C) != 0);
        const std::uint32_t loopSample = kSetUpSettleSamples + step * 5 * kSamplesPerFrame;
        QCOMPARE(SamplesBefore(looped, offset), loopSample);
        QCOMPARE(Word32(looped, 0x20), total - loopSample);
        QCOMPARE(Word32(looped, 0x04) + 4, static_cast<std::uint32_t>(looped.size()));
        // Before the loop and after it the commands are those of the song played once.
        QCOMPARE(looped.mid(0x40, offset - 0x40 - 3), once.mid(0x40, offset - 0x40 - 3));
        QVERIFY(once.endsWith(looped.mid(offset + 3)));
    }
}

void TestVgmLoop::wavPlaysTheLoopAgain()
{
    QTemporaryDir dir;
    const QByteArray looped = VgmOf(dir, SongFile("Loop 3\n"), "looped");
    const auto wavSize = [&](const QStringList& options) {
        const ToolRun run = RunOmbrixMusic(QStringList { "wav", dir.filePath("looped.ombrix"), "-o",
                                               dir.filePath("out.wav"), "-q" }
            + options);
        QFile wav(dir.filePath("out.wav"));
        return run.status == 0 && wav.open(QIODevice::ReadOnly) ? wav.size() : -1;
    };
    const qint64 once = wavSize({});
    QVERIFY(once > 0);
    // Each loop adds the loop's samples, four bytes each (16-bit stereo).
    QCOMPARE(wavSize({ "--loops", "2" }) - once, qint64 { 2 } * 4 * Word32(looped, 0x20));
    QCOMPARE(wavSize({ "--loops=0" }), once);
    VgmOf(dir, SongFile(""), "once");
    const ToolRun refused = RunOmbrixMusic(
        { "wav", dir.filePath("once.ombrix"), "-o", dir.filePath("none.wav"), "--loops", "1" });
    QCOMPARE(refused.status, 1);
    QVERIFY2(refused.err.contains("--loops: the song has no loop step"), qPrintable(refused.err));
    QVERIFY(!QFile::exists(dir.filePath("none.wav")));
    const ToolRun wrong = RunOmbrixMusic(
        { "vgm", dir.filePath("once.ombrix"), "-o", dir.filePath("none.vgm"), "--loops", "1" });
    QVERIFY2(
        wrong.status != 0 && wrong.err.contains("--loops is only for wav"), qPrintable(wrong.err));
}

void TestVgmLoop::loopPastTheEndIsRefused()
{
    const VgmResult vgm = WriteVgm(MusicFile {});
    std::vector<std::uint8_t> bytes = vgm.bytes;
    std::string error;
    QVERIFY(!SetVgmLoop(bytes, vgm.totalSamples, error));
    QCOMPARE(error, std::string("the loop starts at or after the song's end"));
    QVERIFY(bytes == vgm.bytes);
    std::vector<std::uint8_t> junk(0x80, 0);
    QVERIFY(!SetVgmLoop(junk, 1, error));
    QCOMPARE(error, std::string("not a VGM file"));
}

QTEST_APPLESS_MAIN(TestVgmLoop)
#include "tst_vgm_loop.moc"
