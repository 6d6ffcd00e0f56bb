/*
 * Pins down three conversions: text to double, and double to 32-bit integer by floor and by
 * rounding halves to even. Each test slot is paired with a slot of the same name plus _data, which
 * Qt Test runs first to fill a table; the test slot then runs once per row and fetches the columns
 * by name. Column names and types in the table have to match those fetched. The integer
 * conversions are expected to clamp at both ends of the 32-bit range and to turn NaN into 0.
 */
#include "song/numeric_value.h"

#include <QtTest>

#include <cstdint>
#include <limits>
#include <string>

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
// Serves only as an input: NaN compares unequal even to itself, so it could not be an expected
// value under ==.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
} // namespace

class TestNumericValue : public QObject {
    Q_OBJECT

private slots:
    void readsText_data();
    void readsText();
    void floorToInt32_data();
    void floorToInt32();
    void roundHalfEvenToInt32_data();
    void roundHalfEvenToInt32();
};

void TestNumericValue::readsText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("empty") << QByteArray("") << 0.0;
    QTest::newRow("plain") << QByteArray("12") << 12.0;
    // Blanks do not end a number: 1 2 reads as 12, and further down 1 e - 2 reads as 1e-2, which
    // is 0.01.
    QTest::newRow("blank between digits") << QByteArray("1 2") << 12.0;
    QTest::newRow("tab, line feed, spaces anywhere") << QByteArray(" \t1\n2 \t") << 12.0;
    QTest::newRow("blank after sign") << QByteArray("- 3") << -3.0;
    QTest::newRow("blank around point") << QByteArray("1 . 5") << 1.5;
    QTest::newRow("blank inside exponent") << QByteArray("1 e - 2") << 0.01;
    QTest::newRow("plus sign") << QByteArray("+7") << 7.0;
    QTest::newRow("sign alone") << QByteArray("-") << 0.0;
    // A second sign leaves no number at all, so the result is 0 and neither 3 nor -3.
    QTest::newRow("two signs") << QByteArray("--3") << 0.0;
    QTest::newRow("point alone") << QByteArray(".") << 0.0;
    QTest::newRow("leading point") << QByteArray(".5") << 0.5;
    QTest::newRow("signed leading point") << QByteArray("-.5") << -0.5;
    QTest::newRow("trailing point") << QByteArray("5.") << 5.0;
    QTest::newRow("second point stops") << QByteArray("1.2.3") << 1.2;
    QTest::newRow("leading zeros") << QByteArray("007") << 7.0;
    QTest::newRow("letters stop") << QByteArray("12abc") << 12.0;
    QTest::newRow("comma stops") << QByteArray("1,5") << 1.0;
    QTest::newRow("no number") << QByteArray("abc") << 0.0;
    QTest::newRow("carriage return is not a blank") << QByteArray("\r5") << 0.0;
    // The leading 0 is read and the x ends the number, so the answer is 0 where a hexadecimal
    // reading would give 16.
    QTest::newRow("no hexadecimal prefix") << QByteArray("0x10") << 0.0;
    QTest::newRow("no ampersand prefix") << QByteArray("&H10") << 0.0;
    QTest::newRow("exponent") << QByteArray("1e3") << 1000.0;
    QTest::newRow("capital exponent") << QByteArray("1E3") << 1000.0;
    QTest::newRow("signed exponent") << QByteArray("2.5e-1") << 0.25;
    QTest::newRow("plus exponent") << QByteArray("1E+3") << 1000.0;
    // An E counts only when digits follow it, with or without a sign between; otherwise the number
    // ends before the E and the mantissa stands.
    QTest::newRow("E without digits") << QByteArray("1e") << 1.0;
    QTest::newRow("E and sign without digits") << QByteArray("1E+") << 1.0;
    QTest::newRow("E then letter") << QByteArray("4ex") << 4.0;
    QTest::newRow("exponent stops at point") << QByteArray("1e2.5") << 100.0;
    QTest::newRow("D is no exponent") << QByteArray("1d3") << 1.0;
    QTest::newRow("exponent without mantissa") << QByteArray("e5") << 0.0;
    QTest::newRow("point then exponent") << QByteArray(".e5") << 0.0;
    QTest::newRow("negative zero") << QByteArray("-0") << 0.0;
    QTest::newRow("overflow") << QByteArray("1e999") << kInf;
    QTest::newRow("negative overflow") << QByteArray("-1e999") << -kInf;
    QTest::newRow("underflow") << QByteArray("1e-999") << 0.0;
    // The exponent has 23 digits, more than a 64-bit integer holds, so summing them without a
    // limit would wrap; the result still has to be infinity.
    QTest::newRow("exponent beyond 64 bits") << QByteArray("1e99999999999999999999999") << kInf;
    // Multiplying by an infinite power of ten would give 0 times infinity, which is NaN; a zero
    // mantissa has to stay 0.
    QTest::newRow("zero with huge exponent") << QByteArray("0e99999") << 0.0;
    QTest::newRow("largest double")
        << QByteArray("1.7976931348623157e308") << std::numeric_limits<double>::max();
    QTest::newRow("smallest subnormal")
        << QByteArray("4.9406564584124654e-324") << std::numeric_limits<double>::denorm_min();
    // The exponent alone does not decide overflow: 0.001e310 is 1e307 and finite, though 310 is
    // past a double's largest decimal exponent, 308.
    QTest::newRow("fraction zeros count into the exponent") << QByteArray("0.001e310") << 1e307;
    QTest::newRow("integer digits count into the exponent") << QByteArray("1000e-310") << 1e-307;
    QTest::newRow("400 digits") << (QByteArray("1") + QByteArray(400, '0')) << kInf;
    // A 1 with 400 zeros is past a double's range by itself, but e-400 brings it back to exactly
    // 1, so nothing may overflow before the exponent is applied.
    QTest::newRow("400 digits scaled back")
        << (QByteArray("1") + QByteArray(400, '0') + "e-400") << 1.0;
    QTest::newRow("400 fraction zeros scaled back")
        << (QByteArray("0.") + QByteArray(400, '0') + "25e400") << 0.25;
    QTest::newRow("more digits than a double holds")
        << QByteArray("123456789012345678901234567890") << 123456789012345678901234567890.0;
}

void TestNumericValue::readsText()
{
    QFETCH(QByteArray, text);
    QFETCH(double, expected);
    const double actual = NumericValue(std::string_view(text.constData(), text.size()));
    // Plain == and not QCOMPARE, which compares doubles with a tolerance and would hide an error
    // in the last digits. Since == takes -0.0 and 0.0 as equal, the negative zero row does not
    // check the sign. The message prints 17 significant digits, enough to tell two different
    // doubles apart.
    QVERIFY2(actual == expected,
        qPrintable(
            QString("read %1, expected %2").arg(actual, 0, 'g', 17).arg(expected, 0, 'g', 17)));
}

void TestNumericValue::floorToInt32_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<std::int32_t>("expected");

    QTest::newRow("zero") << 0.0 << 0;
    QTest::newRow("negative zero") << -0.0 << 0;
    QTest::newRow("fraction") << 3.9 << 3;
    // Tells floor from truncation, which would give 0 here.
    QTest::newRow("negative fraction goes down") << -0.5 << -1;
    QTest::newRow("negative whole") << -3.0 << -3;
    // The floor, 2147483647, still fits; 2^31 in the next row is the first whole value that has to
    // be clamped.
    QTest::newRow("just below the top") << 2147483647.9 << kMax;
    QTest::newRow("2^31") << 2147483648.0 << kMax;
    QTest::newRow("huge") << 1e300 << kMax;
    QTest::newRow("infinity") << kInf << kMax;
    QTest::newRow("bottom") << -2147483648.0 << kMin;
    QTest::newRow("below the bottom") << -2147483648.5 << kMin;
    QTest::newRow("negative huge") << -1e300 << kMin;
    QTest::newRow("negative infinity") << -kInf << kMin;
    // C++ leaves the conversion of NaN to an integer undefined, so it needs a result of its own.
    QTest::newRow("NaN") << kNaN << 0;
}

void TestNumericValue::floorToInt32()
{
    QFETCH(double, value);
    QFETCH(std::int32_t, expected);
    QCOMPARE(FloorToInt32(value), expected);
}

void TestNumericValue::roundHalfEvenToInt32_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<std::int32_t>("expected");

    QTest::newRow("0.5 to even 0") << 0.5 << 0;
    QTest::newRow("1.5 to even 2") << 1.5 << 2;
    QTest::newRow("2.5 to even 2") << 2.5 << 2;
    QTest::newRow("3.5 to even 4") << 3.5 << 4;
    QTest::newRow("-0.5 to even 0") << -0.5 << 0;
    QTest::newRow("-1.5 to even -2") << -1.5 << -2;
    QTest::newRow("-2.5 to even -2") << -2.5 << -2;
    QTest::newRow("below a half") << 2.4999999 << 2;
    QTest::newRow("above a half") << 2.5000001 << 3;
    // floor(x + 0.5) gives 1 here, because the sum rounds up to exactly 1
    QTest::newRow("largest double below a half") << 0.49999999999999994 << 0;
    QTest::newRow("half below the top") << 2147483646.5 << 2147483646;
    // The even neighbour is 2147483648, one past the top, so the rounded value has to be clamped
    // and not just the input.
    QTest::newRow("half that would pass the top") << 2147483647.5 << kMax;
    // Halfway between -2147483647 and -2147483648; the even one is the lowest 32-bit value itself,
    // reached without clamping.
    QTest::newRow("half at the bottom") << -2147483647.5 << kMin;
    QTest::newRow("below the bottom") << -2147483648.5 << kMin;
    QTest::newRow("beyond 32 bits") << 1e10 << kMax;
    QTest::newRow("negative beyond 32 bits") << -1e10 << kMin;
    QTest::newRow("infinity") << kInf << kMax;
    QTest::newRow("NaN") << kNaN << 0;
}

void TestNumericValue::roundHalfEvenToInt32()
{
    QFETCH(double, value);
    QFETCH(std::int32_t, expected);
    QCOMPARE(RoundHalfEvenToInt32(value), expected);
}

QTEST_APPLESS_MAIN(TestNumericValue)
#include "tst_numeric_value.moc"
