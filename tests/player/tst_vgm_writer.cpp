// The VGM file that plays the music data as a reference driver would: header fields, the
// set-up before the first note, and the register writes and waits of each word.
#include "player_test_util.h"

#include "patch/builtin_patches.h"
#include "patch/register_writes.h"
#include "player/music_file.h"
#include "player/vgm_writer.h"

#include <QCryptographicHash>

#include <QTest>

#include <set>

namespace {

std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

struct Write {
    std::uint32_t time;
    int port;
    int reg;
    int value;
};

// The register writes of a VGM file with the sample at which each happens; `end` is the
// sample of the end command. Fails the test on a command this writer never makes.
struct VgmLog {
    std::vector<Write> writes;
    std::uint32_t end = 0;
    bool ended = false;
};

VgmLog ParseVgm(const std::vector<std::uint8_t>& vgm)
{
    VgmLog log;
    std::uint32_t time = 0;
    std::size_t at = 0x34 + Le32(vgm, 0x34);
    while (at < vgm.size() && !log.ended) {
        const int command = vgm[at];
        if ((command == 0x52 || command == 0x53) && at + 2 < vgm.size()) {
            log.writes.push_back({ time, command - 0x52, vgm[at + 1], vgm[at + 2] });
            at += 3;
        } else if (command == 0x61 && at + 2 < vgm.size()) {
            time += vgm[at + 1] | vgm[at + 2] << 8;
            at += 3;
        } else if (command == 0x62) {
            time += 735;
            at += 1;
        } else if (command == 0x66) {
            log.ended = true;
            log.end = time;
            at += 1;
        } else {
            qWarning("unexpected VGM command %02X at %zu", command, at);
            break;
        }
    }
    return log;
}

std::vector<std::uint8_t> VgmOf(const char* hex)
{
    const ExactBytes bytes(BytesFromHex(hex));
    const MusicFile file = ReadMusicFile(bytes.span());
    Q_ASSERT(file.readable);
    return WriteVgm(file).bytes;
}

// "0: 0:A4=24 0:A0=39 0:28=F0 | 3675: 0:28=00", the writes after the set-up by their time from
// the song's time 0 (the end of the set-up's settle wait).
QString EventText(const VgmLog& log, std::size_t setUpWrites)
{
    QStringList groups;
    QString group;
    std::uint32_t groupTime = 0;
    for (std::size_t i = setUpWrites; i < log.writes.size(); ++i) {
        const Write& w = log.writes[i];
        if (group.isEmpty() || w.time != groupTime) {
            if (!group.isEmpty())
                groups << group;
            groupTime = w.time;
            group = QString::number(static_cast<qint64>(w.time) - kSetUpSettleSamples) + ":";
        }
        group += QString::asprintf(" %d:%02X=%02X", w.port, w.reg, w.value);
    }
    if (!group.isEmpty())
        groups << group;
    return groups.join(" | ");
}

} // namespace

class TestVgmWriter : public QObject {
    Q_OBJECT

private slots:
    void headerFields();
    void setsUpEveryChannelBeforeTheFirstNote();
    void writesEachWord_data();
    void writesEachWord();
    void longWaitsAreSplit();
    void defaultPatchesKeepTheBytesTheyAlwaysMade();
    void eachTrackGetsItsOwnPatch();
};

void TestVgmWriter::headerFields()
{
    const std::vector<std::uint8_t> vgm = VgmOf("2C 01 05 0A 14 18 4A 94 40 00 FF");
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(vgm.data()), 4), QByteArray("Vgm "));
    QCOMPARE(Le32(vgm, 0x04), vgm.size() - 4); // end-of-file offset
    QCOMPARE(Le32(vgm, 0x08), 0x150u); // version 1.50
    QCOMPARE(Le32(vgm, 0x0C), 0u); // no PSG
    QCOMPARE(Le32(vgm, 0x2C), 7670453u); // YM2612 clock
    QCOMPARE(Le32(vgm, 0x34), 0x0Cu); // data at 0x40
    QCOMPARE(Le32(vgm, 0x1C), 0u); // no loop
    // The set-up's settle wait, then three steps of 5 frames of 735 samples, the last word's
    // delay included.
    QCOMPARE(Le32(vgm, 0x18), kSetUpSettleSamples + 3u * 5 * 735);
    const VgmLog log = ParseVgm(vgm);
    QVERIFY(log.ended);
    QCOMPARE(log.end, Le32(vgm, 0x18));
    QCOMPARE(vgm.back(), std::uint8_t { 0x66 });
}

void TestVgmWriter::setsUpEveryChannelBeforeTheFirstNote()
{
    const VgmLog log = ParseVgm(VgmOf("00 00 05 0A 14 FF"));
    QVERIFY(log.ended);
    QCOMPARE(log.end, kSetUpSettleSamples); // the set-up settles before the song's time 0
    std::set<std::tuple<int, int>> written;
    std::map<std::tuple<int, int>, int> last;
    for (const Write& w : log.writes) {
        QCOMPARE(w.time, 0u);
        written.insert({ w.port, w.reg });
        last[{ w.port, w.reg }] = w.value;
        if (w.reg == 0x28)
            QVERIFY2((w.value & 0xF0) == 0, "nothing is keyed on during the set-up");
    }
    QCOMPARE(last.at({ 0, 0x2B }), 0x00); // the DAC off, channel 6 is FM
    std::set<int> keyedOff;
    for (const Write& w : log.writes) {
        if (w.port == 0 && w.reg == 0x28)
            keyedOff.insert(w.value);
    }
    QCOMPARE(keyedOff, (std::set<int> { 0, 1, 2, 4, 5, 6 }));
    for (int port = 0; port < 2; ++port) {
        for (int ch = 0; ch < 3; ++ch) {
            const QString where = QString("port %1 channel %2").arg(port).arg(ch);
            QVERIFY2(written.count({ port, 0xB0 + ch }), qPrintable(where));
            QCOMPARE(last.at({ port, 0xB4 + ch }), 0xC0); // both speakers
            for (int base = 0x30; base <= 0x90; base += 0x10) {
                for (int op = 0; op < 16; op += 4)
                    QVERIFY2(written.count({ port, base + op + ch }),
                        qPrintable(where + QString::asprintf(" register %02X", base + op + ch)));
            }
            // A carrier that is heard: some operator's total level is not silent.
            bool audible = false;
            for (int op = 0; op < 16; op += 4)
                audible = audible || last.at({ port, 0x40 + op + ch }) < 0x40;
            QVERIFY2(audible, qPrintable(where));
        }
    }
}

void TestVgmWriter::writesEachWord_data()
{
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<QString>("events");
    QTest::addColumn<int>("end");

    // C3 (F-number 644 = 0x284, block 3) on track 1 and F#2 (910 = 0x38E, block 2) on track 4
    // at step 0; a key-off on track 1 at step 2. A step is 5 frames of 735 samples.
    QTest::newRow("C3 and F#2, key-off two steps later")
        << QByteArray("2C 01 05 0A 14 18 4A 94 40 00 FF")
        << "0: 0:A4=1A 0:A0=84 0:28=F0 1:A4=13 1:A0=8E 0:28=F4 | 7350: 0:28=00" << 3 * 3675;
    QTest::newRow("a note on a channel that still sounds is keyed off first")
        << QByteArray("00 00 05 0A 14 60 D4 68 FF")
        << "0: 0:A4=24 0:A0=39 0:28=F0 | 3675: 0:28=00 0:A4=2A 0:A0=84 0:28=F0" << 2 * 3675;
    QTest::newRow("after its key-off a note is not keyed off again")
        << QByteArray("00 00 05 0A 14 60 D0 40 60 D0 FF")
        << "0: 0:A4=24 0:A0=39 0:28=F0 | 3675: 0:28=00 | 7350: 0:A4=24 0:A0=39 0:28=F0" << 3 * 3675;
    QTest::newRow("tracks 5 and 6 are channels 1 and 2 of port 1")
        << QByteArray("00 00 01 02 04 65 4F 7E FF")
        << "0: 1:A5=22 1:A1=84 0:28=F5 | 735: 1:A6=3C 1:A2=BE 0:28=F6" << 2 * 735;
    QTest::newRow("sharps: C#0 on track 2, G#1 on track 3")
        << QByteArray("00 00 05 0A 14 01 5C 4A FF")
        << "0: 0:A5=02 0:A1=A9 0:28=F1 0:A6=0B 0:A2=FD 0:28=F2" << 3675;
    QTest::newRow("rests only wait") << QByteArray("00 00 05 0A 14 80 11 C0 FF") << "" << 6 * 3675;
    QTest::newRow("tempo byte 0 plays as 64 frames a step")
        << QByteArray("00 00 00 00 00 C0 10 FF") << "" << 4 * 64 * 735;
    QTest::newRow("intro is not played") << QByteArray("FF FF 05 0A 14 40 10 FF") << "" << 3675;
}

void TestVgmWriter::writesEachWord()
{
    QFETCH(QByteArray, hex);
    QFETCH(QString, events);
    QFETCH(int, end);

    const std::size_t setUp = ParseVgm(VgmOf("00 00 05 0A 14 FF")).writes.size();
    const std::vector<std::uint8_t> vgm = VgmOf(hex.constData());
    const VgmLog log = ParseVgm(vgm);
    QVERIFY(log.ended);
    QCOMPARE(EventText(log, setUp), events);
    QCOMPARE(log.end, kSetUpSettleSamples + static_cast<std::uint32_t>(end));
    QCOMPARE(Le32(vgm, 0x18), log.end);
}

void TestVgmWriter::longWaitsAreSplit()
{
    // 24 rests of 4 steps at 64 frames: 4515840 samples, far above one wait command's 65535.
    std::string hex = "00 00 00 00 00";
    for (int i = 0; i < 12; ++i)
        hex += " C0 11 C0";
    hex += " FF";
    const std::vector<std::uint8_t> vgm = VgmOf(hex.c_str());
    const VgmLog log = ParseVgm(vgm);
    QVERIFY(log.ended);
    QCOMPARE(log.end, kSetUpSettleSamples + 24u * 4 * 64 * 735);
    QCOMPARE(Le32(vgm, 0x18), log.end);
}

void TestVgmWriter::defaultPatchesKeepTheBytesTheyAlwaysMade()
{
    // The VGM of C3 and F#2 with a key-off two steps later, as the writer makes it with its one
    // built-in voice (since the set-up settles for a frame before the song's time 0).
    const std::vector<std::uint8_t> vgm = VgmOf("2C 01 05 0A 14 18 4A 94 40 00 FF");
    const QByteArray hash = QCryptographicHash::hash(
        QByteArrayView(vgm.data(), static_cast<qsizetype>(vgm.size())), QCryptographicHash::Sha1);
    QCOMPARE(hash.toHex(), QByteArray("839aa7e959d8b7dbc9104a18747f7e8cafe8ba90"));
}

void TestVgmWriter::eachTrackGetsItsOwnPatch()
{
    const std::span<const FmPatch> builtIn = BuiltInPatches();
    SongPatches patches;
    for (std::size_t track = 0; track < patches.size(); ++track)
        patches[track] = builtIn[track + 1];
    const ExactBytes bytes(BytesFromHex("00 00 05 0A 14 FF"));
    const VgmLog log = ParseVgm(WriteVgm(ReadMusicFile(bytes.span()), patches).bytes);
    std::map<std::tuple<int, int>, int> last;
    for (const Write& w : log.writes)
        last[{ w.port, w.reg }] = w.value;
    for (std::size_t track = 0; track < patches.size(); ++track) {
        for (const RegisterWrite& w :
            PatchRegisterWrites(patches[track], static_cast<std::int32_t>(track)))
            QCOMPARE(last.at({ w.port, w.address }), int(w.value));
    }
}

QTEST_APPLESS_MAIN(TestVgmWriter)
#include "tst_vgm_writer.moc"
