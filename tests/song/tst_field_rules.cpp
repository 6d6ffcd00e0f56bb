/*
 * Checks the rules that clean up the texts of the Intro, Tempo and Breaks fields, and the number
 * format the Breaks rule writes. Most tests are tables of typed text and expected text, fed
 * straight to the rule functions. The Breaks rule also runs inside a small model of a text field
 * whose Change handler writes to the field again, which shows that the rewriting settles. A last
 * test sweeps many doubles through BreaksShortForm and NumericValue and back. The property behind
 * these checks is that a rule applied to its own result changes nothing.
 */
#include "song/field_rules.h"
#include "song/numeric_value.h"

#include <QtTest>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Beat spacing saturates here: "1e10" in the Breaks field keeps its full text while the spacing
// stops at 2147483647.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// A text field as the window has it: setting an equal text raises no Change, setting another
// one raises Change at once, nested inside the caller.
struct Field {
    std::string text;
    // Must be set before the first setText that changes the text, since calling an empty
    // std::function throws.
    std::function<void()> onChange;
    // Number of Change handlers running now; deepest keeps the highest value reached and is never
    // reset.
    int depth = 0;
    int deepest = 0;

    void setText(const std::string& newText)
    {
        // This test ends the recursion: a handler that writes back the text already there raises
        // no further Change.
        if (newText == text)
            return;
        // The text is stored before the handler runs, because the handler reads it from the field.
        text = newText;
        ++depth;
        deepest = std::max(deepest, depth);
        onChange();
        --depth;
    }
};

// The Breaks field wired the way the main window wires it.
struct BreaksField {
    Field field;
    std::int32_t beatSpacing = 4;

    BreaksField()
    {
        // Assigned directly, not through setText, so no Change is raised; beatSpacing starts at
        // the matching 4.
        field.text = "4";
        // The handler captures this, so a copy of a BreaksField would still act on the original
        // object.
        field.onChange = [this] {
            // Typing "-1" raises Change at depth 1; the rule writes "0", which raises Change at
            // depth 2; there the rule gives "0" again and setText returns at once.
            field.setText(BreaksRuleText(field.text));
            // Read after the rewrite, so the spacing follows the cleaned text. When a rewrite
            // happened, the nested handler has already set the same value and the outer one
            // repeats it.
            beatSpacing = BeatSpacingFromValue(NumericValue(field.text));
        };
    }
};

} // namespace

// Qt Test runs each private slot as a test, and a slot named with _data fills the table for the
// slot of the same name, which then runs once per row.
class TestFieldRules : public QObject {
    Q_OBJECT

private slots:
    void introRule_data();
    void introRule();
    void tempoRule_data();
    void tempoRule();
    void breaksShortForm_data();
    void breaksShortForm();
    void breaksRuleOnTyping_data();
    void breaksRuleOnTyping();
    void breaksShortFormReadsBackToItself();
};

void TestFieldRules::introRule_data()
{
    // The QByteArray wrapping in the rows is needed: a bare literal would be stored as a QString
    // and not match the column type.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("in range") << QByteArray("120") << QByteArray("120");
    QTest::newRow("above the top") << QByteArray("70000") << QByteArray("65535");
    QTest::newRow("top") << QByteArray("65535") << QByteArray("65535");
    QTest::newRow("just above the top") << QByteArray("65536") << QByteArray("65535");
    // Values that do not fit 32 bits must still land on the nearer end of the range. Converting
    // such a double straight to a 32-bit integer is undefined in C++, so the limits have to apply
    // first.
    QTest::newRow("beyond 32 bits") << QByteArray("99999999999") << QByteArray("65535");
    QTest::newRow("overflow") << QByteArray("1e999") << QByteArray("65535");
    QTest::newRow("minus") << QByteArray("-3") << QByteArray("0");
    QTest::newRow("minus beyond 32 bits") << QByteArray("-99999999999") << QByteArray("0");
    // The result has to be a plain "0", without a minus sign left over from the fraction.
    QTest::newRow("small negative fraction") << QByteArray("-0.5") << QByteArray("0");
    QTest::newRow("trailing letters") << QByteArray("12abc") << QByteArray("12");
    QTest::newRow("rounded down") << QByteArray("3.9") << QByteArray("3");
    QTest::newRow("blank between digits") << QByteArray("1 2") << QByteArray("12");
    QTest::newRow("leading zeros") << QByteArray("007") << QByteArray("7");
    QTest::newRow("exponent") << QByteArray("1.5e3") << QByteArray("1500");
    QTest::newRow("emptied") << QByteArray("") << QByteArray("0");
    QTest::newRow("no number") << QByteArray("abc") << QByteArray("0");
}

void TestFieldRules::introRule()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    const std::string result = IntroRuleText(text.toStdString());
    QCOMPARE(QByteArray::fromStdString(result), expected);
    // the nested Change that writing raises must write nothing more
    QCOMPARE(IntroRuleText(result), result);
}

void TestFieldRules::tempoRule_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("in range") << QByteArray("5") << QByteArray("5");
    QTest::newRow("above the top") << QByteArray("100") << QByteArray("64");
    QTest::newRow("top") << QByteArray("64") << QByteArray("64");
    QTest::newRow("just above the top") << QByteArray("65") << QByteArray("64");
    QTest::newRow("beyond 32 bits") << QByteArray("99999999999") << QByteArray("64");
    // Unlike Intro, the lowest value is 1, so zero, an emptied field and text without a number all
    // give "1".
    QTest::newRow("zero") << QByteArray("0") << QByteArray("1");
    QTest::newRow("below one") << QByteArray("0.9") << QByteArray("1");
    QTest::newRow("bottom") << QByteArray("1") << QByteArray("1");
    QTest::newRow("negative") << QByteArray("-5") << QByteArray("1");
    QTest::newRow("negative beyond 32 bits") << QByteArray("-99999999999") << QByteArray("1");
    QTest::newRow("no number") << QByteArray("abc") << QByteArray("1");
    QTest::newRow("emptied") << QByteArray("") << QByteArray("1");
    QTest::newRow("rounded down") << QByteArray("12.7") << QByteArray("12");
    QTest::newRow("blanks") << QByteArray(" 3 2 ") << QByteArray("32");
}

void TestFieldRules::tempoRule()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    const std::string result = TempoRuleText(text.toStdString());
    QCOMPARE(QByteArray::fromStdString(result), expected);
    // A corrected text must be stable: "100" becomes "64", and "64" stays "64".
    QCOMPARE(TempoRuleText(result), result);
}

void TestFieldRules::breaksShortForm_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("zero") << 0.0 << QByteArray("0");
    QTest::newRow("negative zero") << -0.0 << QByteArray("0");
    QTest::newRow("whole") << 4.0 << QByteArray("4");
    QTest::newRow("whole with zeros") << 100.0 << QByteArray("100");
    QTest::newRow("fraction") << 2.5 << QByteArray("2.5");
    QTest::newRow("half") << 0.5 << QByteArray(".5");
    QTest::newRow("zeros after the point") << 0.05 << QByteArray(".05");
    QTest::newRow("smallest without exponent") << 0.0001 << QByteArray(".0001");
    // Fifteen digits are the most written without an exponent: 1e14 has 15 and stays plain, while
    // 1e15 has 16 and becomes "1E+15".
    QTest::newRow("largest without exponent") << 999999999999999.0 << QByteArray("999999999999999");
    QTest::newRow("14 zeros") << 1e14 << QByteArray("100000000000000");
    QTest::newRow("one third") << 1.0 / 3.0 << QByteArray(".333333333333333");
    QTest::newRow("two thirds rounded") << 2.0 / 3.0 << QByteArray(".666666666666667");
    // The sum is 0.30000000000000004 as a double; rounding to 15 significant digits leaves .3.
    QTest::newRow("binary noise dropped") << 0.1 + 0.2 << QByteArray(".3");
    QTest::newRow("16 digits rounded") << 1.234567890123456 << QByteArray("1.23456789012346");
    // Rounding 9999999999999998 to 15 digits carries through every nine, so the exponent must be
    // taken after rounding: 16, not 15.
    QTest::newRow("rounding carries to 1E+16") << 9999999999999998.0 << QByteArray("1E+16");
    QTest::newRow("1E+15") << 1e15 << QByteArray("1E+15");
    QTest::newRow("mantissa with point") << 1.5e300 << QByteArray("1.5E+300");
    QTest::newRow("long mantissa") << 123456789012345678.0 << QByteArray("1.23456789012346E+17");
    // At the small end the switch lies between 0.0001, written plainly, and 0.00001; the exponent
    // has at least two digits.
    QTest::newRow("1E-05") << 0.00001 << QByteArray("1E-05");
    QTest::newRow("small mantissa with point") << 0.000012345 << QByteArray("1.2345E-05");
    QTest::newRow("three-digit negative exponent") << 1e-100 << QByteArray("1E-100");
    QTest::newRow("smallest subnormal")
        << std::numeric_limits<double>::denorm_min() << QByteArray("4.94065645841247E-324");
    // rounding the largest double up would read back as infinity
    QTest::newRow("largest double")
        << std::numeric_limits<double>::max() << QByteArray("1.79769313486231E+308");
    // Infinity shares the text of the largest double, so the field never holds a text that is not
    // a number.
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity()
                              << QByteArray("1.79769313486231E+308");
    QTest::newRow("negative") << -2.5 << QByteArray("-2.5");
    QTest::newRow("negative half") << -0.5 << QByteArray("-.5");
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << QByteArray("0");
}

void TestFieldRules::breaksShortForm()
{
    QFETCH(double, value);
    QFETCH(QByteArray, expected);
    QCOMPARE(QByteArray::fromStdString(BreaksShortForm(value)), expected);
}

void TestFieldRules::breaksRuleOnTyping_data()
{
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<std::int32_t>("beatSpacing");

    // Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4; the text itself keeps its
    // fraction.
    QTest::newRow("2.5 stays, spacing to even 2") << QByteArray("2.5") << QByteArray("2.5") << 2;
    QTest::newRow("3.5 stays, spacing to even 4") << QByteArray("3.5") << QByteArray("3.5") << 4;
    QTest::newRow("negative becomes 0") << QByteArray("-1") << QByteArray("0") << 0;
    QTest::newRow("small negative becomes 0") << QByteArray("-.5") << QByteArray("0") << 0;
    QTest::newRow("negative overflow becomes 0") << QByteArray("-1e999") << QByteArray("0") << 0;
    QTest::newRow("0.50 loses its zeros") << QByteArray("0.50") << QByteArray(".5") << 0;
    QTest::newRow("007 becomes 7") << QByteArray("007") << QByteArray("7") << 7;
    QTest::newRow("emptied") << QByteArray("") << QByteArray("0") << 0;
    QTest::newRow("no number") << QByteArray("abc") << QByteArray("0") << 0;
    QTest::newRow("negative zero") << QByteArray("-0") << QByteArray("0") << 0;
    QTest::newRow("blank between digits") << QByteArray("1 2") << QByteArray("12") << 12;
    QTest::newRow("exponent written out") << QByteArray("1e3") << QByteArray("1000") << 1000;
    QTest::newRow("beyond 32 bits") << QByteArray("1e10") << QByteArray("10000000000") << kMax;
    // Rounding this half to even would give 2147483648, one more than 32 bits hold, so the spacing
    // stays at the top.
    QTest::newRow("half past the top")
        << QByteArray("2147483647.5") << QByteArray("2147483647.5") << kMax;
    QTest::newRow("needs an exponent") << QByteArray("1e15") << QByteArray("1E+15") << kMax;
    QTest::newRow("overflow") << QByteArray("1e999") << QByteArray("1.79769313486231E+308") << kMax;
    QTest::newRow("tiny") << QByteArray("0.00001") << QByteArray("1E-05") << 0;
}

void TestFieldRules::breaksRuleOnTyping()
{
    QFETCH(QByteArray, typed);
    QFETCH(QByteArray, expected);
    QFETCH(std::int32_t, beatSpacing);

    BreaksField breaks;
    // Each typed text differs from the starting "4"; an equal one would raise no Change and test
    // nothing.
    breaks.field.setText(typed.toStdString());
    QCOMPARE(QByteArray::fromStdString(breaks.field.text), expected);
    QCOMPARE(breaks.beatSpacing, beatSpacing);
    // the typed change and at most one rewrite nested inside it
    QVERIFY2(breaks.field.deepest <= 2, qPrintable(QString::number(breaks.field.deepest)));
    QVERIFY(breaks.beatSpacing >= 0);
}

// Whatever value stands in the field, its short form reads back to a value whose short form
// is the same text (so the nested Change writes nothing), and that value is within the
// rounding of 15 significant digits of the first.
void TestFieldRules::breaksShortFormReadsBackToItself()
{
    std::vector<double> values;
    // Sixteenths from 0 to 250, with at most seven significant digits, so none needs rounding.
    for (int k = 0; k <= 4000; ++k)
        values.push_back(k / 16.0);
    // The range runs past both ends of double: the lowest power underflows to 0, and 2.5 times the
    // highest overflows to infinity, so both values are in the list too.
    for (int e = -325; e <= 308; ++e) {
        // The last two sit where rounding to 15 digits carries to the next power of ten; the final
        // literal is already 10.0 as a double. The neighbours on each side are added below.
        for (const double m : { 1.0, 1.5, 2.5, 9.999999999999999, 9.9999999999999995 }) {
            const double v = m * std::pow(10.0, e);
            values.push_back(v);
            values.push_back(std::nextafter(v, 0.0));
            values.push_back(std::nextafter(v, std::numeric_limits<double>::infinity()));
        }
    }
    std::mt19937_64 random(20261222);
    for (int k = 0; k < 100000; ++k) {
        // Random bits spread the values over all exponents, not just near one size. Clearing the
        // top bit removes the sign; patterns that mean infinity or NaN are dropped below.
        const std::uint64_t bits = random() & 0x7fff'ffff'ffff'ffffULL; // positive
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v))
            values.push_back(v);
    }
    values.push_back(std::numeric_limits<double>::max());
    values.push_back(std::numeric_limits<double>::denorm_min());
    values.push_back(std::numeric_limits<double>::min());

    for (const double v : values) {
        const std::string text = BreaksShortForm(v);
        const double back = NumericValue(text);
        const std::string again = BreaksShortForm(back);
        // The finite check is needed beside the text comparison: infinity has the same short form
        // as the largest double, so a text read back as infinity would still compare equal.
        if (again != text || !std::isfinite(back))
            QFAIL(
                qPrintable(QString("%1 gives %2, which gives %3")
                               .arg(v, 0, 'g', 17)
                               .arg(QString::fromStdString(text), QString::fromStdString(again))));
        // Rounding to 15 digits moves a value by at most about 5e-15 of its size, half of what is
        // allowed. For the tiniest values the product underflows to 0, and the added term still
        // allows one step. For infinity both sides are infinite and the test below passes.
        const double tolerance = v * 1e-14 + std::numeric_limits<double>::denorm_min();
        if (std::fabs(back - v) > tolerance)
            QFAIL(qPrintable(
                QString("%1 is written %2").arg(v, 0, 'g', 17).arg(QString::fromStdString(text))));
    }
}

// No application object is created; the tests need only strings and numbers.
QTEST_APPLESS_MAIN(TestFieldRules)
#include "tst_field_rules.moc"
