// A patch's fields and ranges, the register writes that set a channel up, and the built-in
// voices.
#include "patch/builtin_patches.h"
#include "patch/patch_fields.h"
#include "patch/register_writes.h"

#include <QTest>

#include <set>

namespace {

// Turns the writes into one line of text, so a failed comparison shows the whole list at once. A
// write to port 0, address 30, value 0E reads 0:30=0E, with address and value in hexadecimal.
QString WritesText(const std::array<RegisterWrite, kPatchRegisterCount>& writes)
{
    QStringList parts;
    for (const RegisterWrite& w : writes)
        parts << QString::asprintf("%d:%02X=%02X", w.port, w.address, w.value);
    return parts.join(' ');
}

} // namespace

// The tests mostly go through the lists of fields and their ranges instead of naming each member,
// so a field added to those lists is filled and checked here as well.
class TestPatchCore : public QObject {
    Q_OBJECT

private slots:
    void defaultPatchWritesTheVoiceItAlwaysHad();
    void tracksFourToSixAreOnPortOne_data();
    void tracksFourToSixAreOnPortOne();
    void eachFieldLandsInItsRegisterBits_data();
    void eachFieldLandsInItsRegisterBits();
    void faultNamesTheFirstFieldOutOfRange_data();
    void faultNamesTheFirstFieldOutOfRange();
    void builtInPatchesAreNamedValidAndDistinct();
    void fieldTextIsAWholeNumberInRange_data();
    void fieldTextIsAWholeNumberInRange();
};

// Fixes the order of the writes as well as their values: 4 x 7 operator writes and 2 channel
// writes. The value 0C at B0 is binary 001 100, feedback 1 and algorithm 4; C0 at B4 is left and
// right on, with both sensitivities at 0.
void TestPatchCore::defaultPatchWritesTheVoiceItAlwaysHad()
{
    // OP1 at +0, OP2 at +8, OP3 at +4, OP4 at +C: registers 30..90 each, then B0 and B4.
    QCOMPARE(WritesText(PatchRegisterWrites(kDefaultPatch, 0)),
        QString("0:30=0E 0:40=28 0:50=5F 0:60=0E 0:70=06 0:80=66 0:90=00 "
                "0:38=01 0:48=06 0:58=5F 0:68=0B 0:78=04 0:88=47 0:98=00 "
                "0:34=01 0:44=1E 0:54=5F 0:64=09 0:74=04 0:84=36 0:94=00 "
                "0:3C=01 0:4C=0E 0:5C=5F 0:6C=0B 0:7C=04 0:8C=47 0:9C=00 "
                "0:B0=0C 0:B4=C0"));
}

// The rows take the first and last channel of each port: the port is the channel divided by 3 and
// the slot is the remainder, so channel 5 gives port 1 and slot 2.
void TestPatchCore::tracksFourToSixAreOnPortOne_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("slot");
    QTest::newRow("track 1") << 0 << 0 << 0;
    QTest::newRow("track 3") << 2 << 0 << 2;
    QTest::newRow("track 4") << 3 << 1 << 0;
    QTest::newRow("track 6") << 5 << 1 << 2;
}

void TestPatchCore::tracksFourToSixAreOnPortOne()
{
    QFETCH(int, channel);
    QFETCH(int, port);
    QFETCH(int, slot);
    // Channel 0 is the reference. Another channel may change only the port and the address, so on
    // channel 5 the write to 30 goes to 32 on port 1 with the same value.
    const auto base = PatchRegisterWrites(kDefaultPatch, 0);
    const auto writes = PatchRegisterWrites(kDefaultPatch, channel);
    for (std::size_t i = 0; i < writes.size(); ++i) {
        QCOMPARE(int(writes[i].port), port);
        QCOMPARE(int(writes[i].address), base[i].address + slot);
        QCOMPARE(writes[i].value, base[i].value);
    }
}

// Addresses are those of channel 0; the test adds 1 for the channel it uses. The field column
// holds an OperatorField or a ChannelField, and op decides which.
void TestPatchCore::eachFieldLandsInItsRegisterBits_data()
{
    QTest::addColumn<int>("op"); // -1 for a channel field
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("bits");

    using O = OperatorField;
    using C = ChannelField;
    // QTest needs the type of each value to match its column exactly; the int parameters see to
    // that for every row.
    auto row = [](const char* name, int op, int field, int value, int address, int bits) {
        QTest::newRow(name) << op << field << value << address << bits;
    };
    // The expected bits are the largest value moved to its place: 7 shifted left by 4 is 70 in
    // hexadecimal.
    row("OP1 DT 7 in bits 6-4 of 30", 0, int(O::Detune), 7, 0x30, 0x70);
    row("OP3 MUL 15 in bits 3-0 of 34", 2, int(O::Multiple), 15, 0x34, 0x0F);
    row("OP2 TL 127 in bits 6-0 of 48", 1, int(O::TotalLevel), 127, 0x48, 0x7F);
    row("OP4 RS 3 in bits 7-6 of 5C", 3, int(O::RateScaling), 3, 0x5C, 0xC0);
    row("OP1 AR 31 in bits 4-0 of 50", 0, int(O::AttackRate), 31, 0x50, 0x1F);
    row("OP2 AM in bit 7 of 68", 1, int(O::AmplitudeModulation), 1, 0x68, 0x80);
    row("OP3 D1R 31 in bits 4-0 of 64", 2, int(O::FirstDecayRate), 31, 0x64, 0x1F);
    row("OP4 D2R 31 in bits 4-0 of 7C", 3, int(O::SecondDecayRate), 31, 0x7C, 0x1F);
    row("OP1 SL 15 in bits 7-4 of 80", 0, int(O::SustainLevel), 15, 0x80, 0xF0);
    row("OP2 RR 15 in bits 3-0 of 88", 1, int(O::ReleaseRate), 15, 0x88, 0x0F);
    row("OP4 SSG-EG 15 in bits 3-0 of 9C", 3, int(O::SsgEg), 15, 0x9C, 0x0F);
    row("ALG 7 in bits 2-0 of B0", -1, int(C::Algorithm), 7, 0xB0, 0x07);
    row("FB 7 in bits 5-3 of B0", -1, int(C::Feedback), 7, 0xB0, 0x38);
    row("AMS 3 in bits 5-4 of B4", -1, int(C::AmSensitivity), 3, 0xB4, 0x30);
    row("FMS 7 in bits 2-0 of B4", -1, int(C::FmSensitivity), 7, 0xB4, 0x07);
    row("left in bit 7 of B4", -1, int(C::Left), 1, 0xB4, 0x80);
    row("right in bit 6 of B4", -1, int(C::Right), 1, 0xB4, 0x40);
}

void TestPatchCore::eachFieldLandsInItsRegisterBits()
{
    QFETCH(int, op);
    QFETCH(int, field);
    QFETCH(int, value);
    QFETCH(int, address);
    QFETCH(int, bits);

    // From a patch of all zeros, one field at its largest value sets exactly its bits.
    FmPatch patch;
    // Both sides are cleared by hand, or their bits would show up in B4 in every row. The other
    // channel fields are not touched, so the test relies on a new FmPatch having them at 0.
    patch.left = patch.right = 0;
    for (FmOperator& o : patch.operators) {
        for (const OperatorField f : kOperatorFields)
            SetFieldValue(o, f, 0);
    }
    if (op < 0)
        SetFieldValue(patch, static_cast<ChannelField>(field), std::uint8_t(value));
    else
        SetFieldValue(patch.operators[op], static_cast<OperatorField>(field), std::uint8_t(value));
    QCOMPARE(PatchFault(patch), std::string());
    // Goes through all the writes and not just the one meant, so a field that also spills into
    // another register fails. Channel 1 is used so that the offset within a port counts: address
    // 48 is looked for at 49.
    for (const RegisterWrite& w : PatchRegisterWrites(patch, 1)) {
        QCOMPARE(int(w.port), 0);
        const int expected = w.address == address + 1 ? bits : 0;
        QVERIFY2(w.value == expected, qPrintable(QString::asprintf("%02X", w.address)));
    }
}

// Apart from the first row, each value is one past the field's largest. A value of -1 means that
// nothing is broken, and then the fault must be empty.
void TestPatchCore::faultNamesTheFirstFieldOutOfRange_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("fault");

    using O = OperatorField;
    using C = ChannelField;
    QTest::newRow("every field at its largest") << -1 << 0 << -1 << "";
    QTest::newRow("ALG 8") << -1 << int(C::Algorithm) << 8 << "ALG 8 is outside 0-7";
    QTest::newRow("AMS 4") << -1 << int(C::AmSensitivity) << 4 << "AMS 4 is outside 0-3";
    QTest::newRow("R 2") << -1 << int(C::Right) << 2 << "R 2 is outside 0-1";
    QTest::newRow("OP1 DT 8") << 0 << int(O::Detune) << 8 << "OP1 DT 8 is outside 0-7";
    QTest::newRow("OP2 TL 128") << 1 << int(O::TotalLevel) << 128 << "OP2 TL 128 is outside 0-127";
    QTest::newRow("OP3 AR 32") << 2 << int(O::AttackRate) << 32 << "OP3 AR 32 is outside 0-31";
    QTest::newRow("OP4 SL 16") << 3 << int(O::SustainLevel) << 16 << "OP4 SL 16 is outside 0-15";
    QTest::newRow("OP4 AM 2") << 3 << int(O::AmplitudeModulation) << 2 << "OP4 AM 2 is outside 0-1";
    QTest::newRow("OP1 SSG-EG 16") << 0 << int(O::SsgEg) << 16 << "OP1 SSG-EG 16 is outside 0-15";
}

void TestPatchCore::faultNamesTheFirstFieldOutOfRange()
{
    QFETCH(int, op);
    QFETCH(int, field);
    QFETCH(int, value);
    QFETCH(QString, fault);

    // All fields start at their largest value, which shows that the limits themselves are allowed.
    // Then one field goes over, and the message must name that one. This needs SetFieldValue to
    // store the number as it is: if it cut 8 down to 7, there would be no fault to find.
    FmPatch patch;
    for (const ChannelField f : kChannelFields)
        SetFieldValue(patch, f, RangeOf(f).max);
    for (FmOperator& o : patch.operators) {
        for (const OperatorField f : kOperatorFields)
            SetFieldValue(o, f, RangeOf(f).max);
    }
    if (value >= 0 && op < 0)
        SetFieldValue(patch, static_cast<ChannelField>(field), std::uint8_t(value));
    else if (value >= 0)
        SetFieldValue(patch.operators[op], static_cast<OperatorField>(field), std::uint8_t(value));
    QCOMPARE(QString::fromStdString(PatchFault(patch)), fault);
}

// Looks for patches that differ only in name, as well as for names used twice.
void TestPatchCore::builtInPatchesAreNamedValidAndDistinct()
{
    const std::span<const FmPatch> patches = BuiltInPatches();
    QVERIFY(patches.size() >= 8);
    QCOMPARE(patches[0].name, std::string("Piano"));
    std::set<std::string> names;
    for (const FmPatch& p : patches) {
        QVERIFY2(PatchFault(p).empty(), p.name.c_str());
        QVERIFY2(p.left == 1 && p.right == 1, p.name.c_str());
        names.insert(p.name);
        for (const FmPatch& q : patches) {
            // Compares addresses, not contents, to skip only the patch itself; two equal entries
            // at different places must still be caught.
            if (&p == &q)
                continue;
            FmPatch unnamed = q;
            // Equality takes in the name, so the copy is given the other patch's name first.
            // Without this, different names would hide equal sounds.
            unnamed.name = p.name;
            QVERIFY2(!(unnamed == p), (p.name + " and " + q.name).c_str());
        }
    }
    // A set keeps a repeated name once, so equal counts mean that no name is used twice.
    QCOMPARE(names.size(), patches.size());
    for (const char* name : { "Bass", "Brass", "Strings", "Bell", "Organ", "Lead", "Percussion" })
        QVERIFY2(names.count(name), name);
}

void TestPatchCore::fieldTextIsAWholeNumberInRange_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("value"); // -1: refused
    QTest::newRow("zero") << "0" << 7 << 0;
    QTest::newRow("the largest") << "127" << 127 << 127;
    QTest::newRow("one past the largest") << "128" << 127 << -1;
    // Spaces at either end are dropped, while the row with a space between digits is refused.
    QTest::newRow("spaces around") << " 12 " << 31 << 12;
    QTest::newRow("leading zeros") << "007" << 7 << 7;
    // This is 2^32 + 7: a 32-bit number that wrapped around would come out as 7, just inside the
    // range, and be accepted.
    QTest::newRow("many digits do not overflow") << "4294967303" << 7 << -1;
    QTest::newRow("empty") << "" << 7 << -1;
    QTest::newRow("only spaces") << "   " << 7 << -1;
    QTest::newRow("negative") << "-1" << 7 << -1;
    QTest::newRow("plus sign") << "+1" << 7 << -1;
    QTest::newRow("fraction") << "1.5" << 7 << -1;
    QTest::newRow("letters") << "abc" << 7 << -1;
    QTest::newRow("space inside") << "1 2" << 31 << -1;
    // Would be 1 and in range if read as hexadecimal, so the refusal shows that only decimal
    // digits count.
    QTest::newRow("hexadecimal") << "0x1" << 7 << -1;
}

void TestPatchCore::fieldTextIsAWholeNumberInRange()
{
    QFETCH(QString, text);
    QFETCH(int, max);
    QFETCH(int, value);
    const std::optional<std::uint8_t> number = FieldNumber(text.toStdString(), std::uint8_t(max));
    // A refused text becomes -1, which no std::uint8_t can hold, so it cannot be confused with a
    // real value such as 0.
    QCOMPARE(number ? int(*number) : -1, value);
}

// Runs the tests without a Qt application object. The .moc file is included after it because the
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(TestPatchCore)
#include "tst_patch_core.moc"
