/*
 * Checks how intro and tempo become single bytes for the music file's header. The intro is split
 * into a low and a high byte; a tempo T yields T, 2T and 4T, each rounded. TempoFitsByte tells
 * beforehand whether a tempo can be written that way, so its rows sit around the limits of
 * TempoBytes.
 */
#include "build/header_bytes.h"

#include <QTest>

#include <limits>

// The header's intro and tempo bytes.
class TestHeaderBytes : public QObject {
    Q_OBJECT

private slots:
    void introBytes_data();
    void introBytes();
    void tempoBytes_data();
    void tempoBytes();
    void tempoFitsByte_data();
    void tempoFitsByte();
};

void TestHeaderBytes::introBytes_data()
{
    QTest::addColumn<int>("intro");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::newRow("0") << 0 << 0x00 << 0x00;
    // 300 is 0x012C, so the low byte is 2C and the high byte 01.
    QTest::newRow("300") << 300 << 0x2C << 0x01;
    QTest::newRow("65535") << 65535 << 0xFF << 0xFF;
}

void TestHeaderBytes::introBytes()
{
    QFETCH(int, intro);
    QFETCH(int, low);
    QFETCH(int, high);
    QCOMPARE(IntroLow(intro), low);
    QCOMPARE(IntroHigh(intro), high);
}

void TestHeaderBytes::tempoBytes_data()
{
    QTest::addColumn<double>("tempo");
    QTest::addColumn<int>("t1");
    QTest::addColumn<int>("t2");
    QTest::addColumn<int>("t4");
    QTest::newRow("5") << 5.0 << 5 << 10 << 20;
    // 4 x 64 is 256, one more than a byte holds; all three bytes become 0, not just the last.
    QTest::newRow("64 is written as 0") << 64.0 << 0 << 0 << 0;
    QTest::newRow("no number") << 0.0 << 0 << 0 << 0;
    QTest::newRow("12.7") << 12.7 << 13 << 25 << 51;
    // The products are 1.125, 2.25 and 4.5; the tie at 4.5 goes down to the even 4.
    QTest::newRow("halves go to even") << 1.125 << 1 << 2 << 4;
    QTest::newRow("2.5") << 2.5 << 2 << 5 << 10;
    // The highest quarter step that fits: 4T is exactly 255, and the tie at 127.5 goes up to the
    // even 128.
    QTest::newRow("63.75") << 63.75 << 64 << 128 << 255;
    QTest::newRow("infinity gives 0") << std::numeric_limits<double>::infinity() << 0 << 0 << 0;
}

void TestHeaderBytes::tempoBytes()
{
    QFETCH(double, tempo);
    QFETCH(int, t1);
    QFETCH(int, t2);
    QFETCH(int, t4);
    const auto bytes = TempoBytes(tempo);
    QCOMPARE(bytes[0], t1);
    QCOMPARE(bytes[1], t2);
    QCOMPARE(bytes[2], t4);
}

void TestHeaderBytes::tempoFitsByte_data()
{
    QTest::addColumn<double>("tempo");
    QTest::addColumn<bool>("fits");
    QTest::newRow("63") << 63.0 << true;
    QTest::newRow("63.75") << 63.75 << true;
    // Fits although 4T is 256, because 64 has its own form, the zeros. 64.5 has none and is
    // refused.
    QTest::newRow("64") << 64.0 << true;
    QTest::newRow("64.5") << 64.5 << false;
    QTest::newRow("-0.4: 2T rounds to -1") << -0.4 << false;
    QTest::newRow("-3") << -3.0 << false;
    QTest::newRow("100") << 100.0 << false;
    QTest::newRow("0") << 0.0 << true;
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << false;
}

void TestHeaderBytes::tempoFitsByte()
{
    QFETCH(double, tempo);
    QFETCH(bool, fits);
    QCOMPARE(TempoFitsByte(tempo), fits);
}

QTEST_APPLESS_MAIN(TestHeaderBytes)
#include "tst_header_bytes.moc"
