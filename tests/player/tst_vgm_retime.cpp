// The VGM with its waits scaled, as the renderer hands it to the emulator library: each event
// on the sample nearest its own time scaled, whatever the commands that wait.
#include "player_test_util.h"

#include "player/vgm_retime.h"

#include <QTest>

namespace {

std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// A VGM 1.50 header (data at 0x40, the total samples given) followed by `commands`.
std::vector<std::uint8_t> Vgm(std::uint32_t total, const char* commands)
{
    std::vector<std::uint8_t> v(0x40, 0);
    v[0] = 'V';
    v[1] = 'g';
    v[2] = 'm';
    v[3] = ' ';
    v[0x08] = 0x50;
    v[0x09] = 0x01;
    for (std::size_t i = 0; i < 4; ++i)
        v[0x18 + i] = static_cast<std::uint8_t>(total >> (8 * i));
    v[0x1C] = 0x10; // a loop offset, which cannot stay where the commands move
    v[0x34] = 0x0C;
    const std::vector<std::uint8_t> body = BytesFromHex(commands);
    v.insert(v.end(), body.begin(), body.end());
    return v;
}

} // namespace

class TestVgmRetime : public QObject {
    Q_OBJECT

private slots:
    void scalesEveryWait_data();
    void scalesEveryWait();
    void refusesWhatItCannotRead_data();
    void refusesWhatItCannotRead();
};

void TestVgmRetime::scalesEveryWait_data()
{
    QTest::addColumn<QByteArray>("commands");
    QTest::addColumn<double>("factor");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("total");

    // 1000 samples (0x61 E8 03) at 0.999: 999; a write between waits stays between them.
    QTest::newRow("0x61 wait") << QByteArray("52 28 F0 61 E8 03 52 28 00 66") << 0.999
                               << QByteArray("52 28 F0 61 E7 03 52 28 00 66") << 999;
    // Three frames of 735 at 1.001: 735.735 → 736, 1471.47 → 1471, 2207.2 → 2207: each
    // from the scaled time of its own event, so the rounding never adds up.
    QTest::newRow("frames, rounded from each event's own time")
        << QByteArray("62 52 28 F0 62 52 28 00 62 66") << 1.001
        << QByteArray("61 E0 02 52 28 F0 61 DF 02 52 28 00 61 E0 02 66") << 2207;
    // 0x7n (n + 1 samples) and 0x63 (882) become 0x61; a DAC write and wait (0x8n) keeps
    // what it can of its wait in itself.
    QTest::newRow("short waits and the DAC's")
        << QByteArray("7F 63 8F 66") << 2.0 << QByteArray("61 20 00 61 E4 06 8F 61 0F 00 66")
        << 2 * (16 + 882 + 15);
    // A data block and the PSG's and other chips' commands pass as they are.
    QTest::newRow("data block and other commands")
        << QByteArray("67 66 00 03 00 00 00 AA BB CC 50 9F E0 00 00 00 00 70 66") << 1.0
        << QByteArray("67 66 00 03 00 00 00 AA BB CC 50 9F E0 00 00 00 00 61 01 00 66") << 1;
    QTest::newRow("no end command: one is added")
        << QByteArray("62") << 1.0 << QByteArray("61 DF 02 66") << 735;
}

void TestVgmRetime::scalesEveryWait()
{
    QFETCH(QByteArray, commands);
    QFETCH(double, factor);
    QFETCH(QByteArray, expected);
    QFETCH(int, total);

    const std::vector<std::uint8_t> vgm
        = Vgm(static_cast<std::uint32_t>(total / factor + 0.5), commands.constData());
    const RetimedVgm r = RetimeVgm(vgm, factor);
    QVERIFY2(r.ok, r.error.c_str());
    QCOMPARE(HexText(std::span(r.bytes).subspan(0x40)), QString(expected));
    QCOMPARE(Le32(r.bytes, 0x04), r.bytes.size() - 4);
    QCOMPARE(Le32(r.bytes, 0x18), static_cast<std::uint32_t>(total));
    QCOMPARE(Le32(r.bytes, 0x1C), 0u); // no loop
    QCOMPARE(Le32(r.bytes, 0x34), 0x0Cu);
}

void TestVgmRetime::refusesWhatItCannotRead_data()
{
    QTest::addColumn<QByteArray>("vgm");
    QTest::addColumn<QString>("error");

    const auto hex = [](const std::vector<std::uint8_t>& v) {
        return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()))
            .toHex(' ');
    };
    QTest::newRow("not a VGM") << QByteArray("00 00 05 0A 14 FF") << "not a VGM file";
    QTest::newRow("an unknown command")
        << hex(Vgm(0, "52 28 F0 20 66")) << "an unknown VGM command at offset 67";
    QTest::newRow("a wait cut off")
        << hex(Vgm(0, "61 10")) << "a VGM command is cut off at offset 64";
    QTest::newRow("a data block longer than the file")
        << hex(Vgm(0, "67 66 00 10 00 00 00 AA")) << "a VGM data block is cut off at offset 64";
}

void TestVgmRetime::refusesWhatItCannotRead()
{
    QFETCH(QByteArray, vgm);
    QFETCH(QString, error);

    const ExactBytes bytes(BytesFromHex(vgm.constData()));
    const RetimedVgm r = RetimeVgm(bytes.span(), 0.999);
    QVERIFY(!r.ok);
    QCOMPARE(QString::fromStdString(r.error), error);
    QVERIFY(r.bytes.empty());
}

QTEST_APPLESS_MAIN(TestVgmRetime)
#include "tst_vgm_retime.moc"
