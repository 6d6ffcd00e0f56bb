// The patch file formats: each read from a fixture, written back where it is written, and a
// table of files that break their format, refused with the file's name and the fault.
#include "../player/player_test_util.h"

#include "../test_files.h"

#include "patch/builtin_patches.h"
#include "patch/patch_fields.h"
#include "patch/patch_file.h"
#include "patch/patch_text.h"
#include "patch/register_writes.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// OP1, OP3, OP2, OP4 in the order of the blocks; stored DT 4, 0, 3, 6 are +1, -3, 0, +3.
const char* const kTfiHex = "04 05"
                            " 02 04 1E 01 1F 0A 03 07 05 00"
                            " 03 00 28 00 19 08 02 06 04 08"
                            " 01 03 05 02 1F 0C 04 09 02 00"
                            " 01 06 0A 03 14 06 01 08 03 0F";

// The same operators with AMS 2 and FMS 5.
const char* const kVgiHex = "04 05 25"
                            " 02 04 1E 01 1F 0A 03 07 05 00"
                            " 03 00 28 00 19 08 02 06 04 08"
                            " 01 03 05 02 1F 0C 04 09 02 00"
                            " 01 06 0A 03 14 06 01 08 03 0F";

// Version 11, the YM2612 console, FM; FMS 3, FB 6, ALG 2, AMS 1; OP1, OP3, OP2, OP4 with MUL,
// TL, AR, D1R, SL, RR, AM, RS, DT, D2R, SSG-EG; stored DT 3, 6, 0, 5 are none, +3, -3, +2.
const char* const kDmpHex = "0B 02 01 03 06 02 01"
                            " 01 20 1F 05 02 07 00 01 03 02 00"
                            " 02 0A 1F 06 03 08 01 00 06 03 00"
                            " 04 30 14 07 04 06 00 02 00 04 09"
                            " 01 00 1F 08 05 0F 01 03 05 1F 0F";

// The place of each line in this text matters: "@:0" is the sixth and "@:1" the fourteenth, and
// the tests expect those numbers in faults and in the bank's entries. The operators of the first
// voice have mixed values, so a swapped column shows up. The second voice has no "LFO:" line, and
// it must still be read.
const char* const kOpmText = "// a bank of two voices\n"
                             "//LFO: LFRQ AMD PMD WF NFRQ\n"
                             "//CH: PAN\tFL CON AMS PMS SLOT NE\n"
                             "//[OPname]:\tAR D1R D2R\tRR D1L\tTL\tKS MUL DT1 DT2 AMS-EN\n"
                             "\n"
                             "@:0 Soft Horn\n"
                             "LFO: 0 0 0 0 0\n"
                             "CH: 64 5 3 1 2 120 0\n"
                             "M1: 20 5 2 7 3 35 1 2 3 0 0\n"
                             "C1: 31 8 1 6 2 10 0 1 0 0 128\n"
                             "M2: 18 4 0 5 1 40 2 4 7 0 0\n"
                             "C2: 25 6 3 8 4 2 3 1 5 0 0\n"
                             "\n"
                             "@:1 Second\n"
                             "CH: 64 0 7 0 0 120 0\n"
                             "M1: 31 0 0 15 0 0 0 1 0 0 0\n"
                             "C1: 31 0 0 15 0 0 0 1 0 0 0\n"
                             "M2: 31 0 0 15 0 0 0 1 0 0 0\n"
                             "C2: 31 0 0 15 0 0 0 1 0 0 0\n";

// The braces pick the constructor that takes two iterators, as a char pointer cannot turn into a
// byte. The terminating zero is left out, so the reader sees the text alone.
std::vector<std::uint8_t> TextBytes(const char* text) { return { text, text + std::strlen(text) }; }

// The edited text comes back from Replaced() as a QByteArray, so its length is taken from the
// object and not from a search for a zero.
std::vector<std::uint8_t> OpmBytes(const QByteArray& text) { return { text.begin(), text.end() }; }

// A Y12 dump of a patch: each operator block holds the registers 30..90 of its slot, in the
// chip's order (OP1, OP3, OP2, OP4); ALG and FB at 64, the name at 80.
std::vector<std::uint8_t> Y12Of(const FmPatch& patch)
{
    // All 128 bytes start at 0. Only seven bytes of each 16-byte block are filled in below, so
    // bytes 7-15 of a block stay 0, as does whatever follows the name.
    std::vector<std::uint8_t> bytes(128);
    // Going through the register writes rather than the patch's fields lets DT and MUL, RS and AR,
    // or AM and D1R share a byte just as they share a register.
    for (const RegisterWrite& w : PatchRegisterWrites(patch, 0)) {
        // The range keeps the operator registers and drops the channel's own, so AMS, FMS and the
        // speaker bits never reach the dump. The low digit of the address gives the block and the
        // high one the place in it: OP3's TL is at 44 hex, block 4 / 4 = 1, place 4 - 3 = 1, so
        // byte 16 * 1 + 1 = 17.
        if (w.address >= 0x30 && w.address < 0xA0)
            bytes[16 * ((w.address & 0x0F) / 4) + (w.address >> 4) - 3] = w.value;
    }
    bytes[64] = patch.algorithm;
    bytes[65] = patch.feedback;
    // The length of the name alone decides how much is copied, so it must fit in the 48 bytes from
    // 80 to the end.
    std::copy(patch.name.begin(), patch.name.end(), bytes.begin() + 80);
    return bytes;
}

// Every decode of a fixture in memory goes through here. It returns the whole PatchDecode, so a
// test can look at the fault, warnings and notes as well as at the patch.
PatchDecode Decode(const std::vector<std::uint8_t>& bytes, PatchFormat format)
{
    // The span does not own its bytes, so this object is a named one that lives until DecodePatch
    // has returned.
    const ExactBytes exact(bytes);
    return DecodePatch(exact.span(), format);
}

// Changes one byte and keeps the length, so the size check still passes and the fault comes from
// the value. The index is not checked and must lie inside the fixture.
std::vector<std::uint8_t> WithByte(const char* hex, std::size_t at, std::uint8_t value)
{
    std::vector<std::uint8_t> bytes = BytesFromHex(hex);
    bytes[at] = value;
    return bytes;
}

// A smaller size cuts the end off and a larger one adds zero bytes, so both sides of an exact file
// size can be tried with one fixture.
std::vector<std::uint8_t> Resized(const char* hex, std::size_t size)
{
    std::vector<std::uint8_t> bytes = BytesFromHex(hex);
    bytes.resize(size);
    return bytes;
}

// Each place where the text occurs is replaced, and a text that is not found leaves the bank as it
// was. The first argument must therefore match kOpmText to the letter and be long enough to hit
// the first voice alone: "CH: 64 5" does, "CH: 64" would change both.
QByteArray Replaced(const char* before, const char* after)
{
    return QByteArray(kOpmText).replace(before, after);
}

// True only if the file opened and every byte was taken; an empty vector gives an empty file, as 0
// of 0 bytes count as written. The file is closed when the function returns, so the bytes are out
// of QFile's buffer before a test reads the path.
bool WriteFile(const QString& path, const std::vector<std::uint8_t>& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly)
        && file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()))
        == qint64(bytes.size());
}

} // namespace

// Lets the vector travel in a QVariant, which is how the columns of the data tables reach QFETCH.
// The macro has to stand outside any namespace and before the first use of the type.
Q_DECLARE_METATYPE(std::vector<std::uint8_t>)

class TestPatchFiles : public QObject {
    Q_OBJECT

private slots:
    void extensionsNameTheirFormats();
    void tfiIsReadInRegisterOrderAndWrittenBackAsItWas();
    void vgiAddsTheLfoSensitivitiesAndAm();
    void dmpIsReadInRegisterOrderAndWrittenBackAsItWas();
    void earlierDmpFilesOfThisProgramConvert();
    // Qt Test pairs a slot with the one of the same name plus "_data": the table is filled first,
    // then the test runs once for each row. Renaming one of the two without the other breaks the
    // pair.
    void bitsTheChipIgnoresAreMaskedWithAWarning_data();
    void bitsTheChipIgnoresAreMaskedWithAWarning();
    void dmpSecondDetuneIsListedAsLeftOut();
    void y12IsReadAsTheRegistersHoldIt();
    void opmGivesItsFirstPatch();
    void opmBankPatchesAreChosenByPlaceNumberOrName();
    void opmListsWhatTheChipCannotTake();
    void readOnlyFormatsKeepEverythingThroughDmp_data();
    void readOnlyFormatsKeepEverythingThroughDmp();
    void everyBuiltInPatchSurvivesBothWrittenFormats();
    void brokenFilesAreRefusedNamingFileAndFault_data();
    void brokenFilesAreRefusedNamingFileAndFault();
    void filesThatCannotBeReadAreRefused();
    void savingChoosesTheFormatByExtension();
    void fieldsAFormatCannotKeepAreListed();
    void savedFilesReadBackAndFailuresAreNamed();
#ifdef TOT_SHARED_PATCHES
    // These slots exist only when the macro is defined, and moc has to see the same definition as
    // the compiler, or it would list slots that do not match the class.
    void realFilesAreReadAsOtherReadersReadThem_data();
    void realFilesAreReadAsOtherReadersReadThem();
#endif
};

// The TFI header is ALG and FB, and each operator then takes 10 bytes: MUL, DT, TL, RS, AR, D1R,
// D2R, RR, SL, SSG-EG. The four blocks start at bytes 2, 12, 22 and 32, which makes 42 bytes. The
// four TL values all differ, so a reader that took the blocks as OP1 to OP4 would fail at once.
void TestPatchFiles::tfiIsReadInRegisterOrderAndWrittenBackAsItWas()
{
    const std::vector<std::uint8_t> bytes = BytesFromHex(kTfiHex);
    const PatchDecode read = Decode(bytes, PatchFormat::Tfi);
    QVERIFY2(read.ok(), read.fault.c_str());
    const FmPatch& p = read.patch;
    QCOMPARE(int(p.algorithm), 4);
    QCOMPARE(int(p.feedback), 5);
    QCOMPARE(int(p.operators[0].totalLevel), 30);
    QCOMPARE(int(p.operators[1].totalLevel), 5); // the third block
    QCOMPARE(int(p.operators[2].totalLevel), 40); // the second block
    QCOMPARE(int(p.operators[3].totalLevel), 10);
    // Stored 4, 3, 0, 6: +1, none, -3, +3 in the chip's form.
    QCOMPARE(int(p.operators[0].detune), 1);
    // The file counts detune up from -3 with 3 as none, while the chip uses 1 to 3 for up and 5 to
    // 7 for down. OP3's stored 0 is therefore -3, which the chip writes as 7.
    QCOMPARE(int(p.operators[1].detune), 0);
    QCOMPARE(int(p.operators[2].detune), 7);
    QCOMPARE(int(p.operators[3].detune), 3);
    const FmOperator& op4 = p.operators[3];
    QCOMPARE(int(op4.multiple), 1);
    QCOMPARE(int(op4.rateScaling), 3);
    QCOMPARE(int(op4.attackRate), 20);
    QCOMPARE(int(op4.firstDecayRate), 6);
    QCOMPARE(int(op4.secondDecayRate), 1);
    QCOMPARE(int(op4.releaseRate), 8);
    QCOMPARE(int(op4.firstDecayLevel), 3);
    QCOMPARE(int(op4.ssgEg), 15);
    // Comparing hex text rather than vectors makes a failure print both files. The bytes can match
    // exactly because every value of the fixture is in range and nothing was masked on reading.
    QCOMPARE(HexText(EncodeTfi(p)), HexText(bytes));
}

// VGI is TFI with one more header byte, so its blocks start at 3, 13, 23 and 33. The third byte is
// laid out as the chip's register: FMS in bits 0-2 and AMS in bits 4-5, so 25 hex is AMS 2 and FMS
// 5.
void TestPatchFiles::vgiAddsTheLfoSensitivitiesAndAm()
{
    const PatchDecode read = Decode(BytesFromHex(kVgiHex), PatchFormat::Vgi);
    QVERIFY2(read.ok(), read.fault.c_str());
    QCOMPARE(int(read.patch.amSensitivity), 2);
    QCOMPARE(int(read.patch.fmSensitivity), 5);
    // The two fixtures hold the same operators, so the TFI patch with the two sensitivities filled
    // in must equal the VGI patch in every field, and not just in those a test thought to name.
    FmPatch tfi = Decode(BytesFromHex(kTfiHex), PatchFormat::Tfi).patch;
    tfi.amSensitivity = 2;
    tfi.fmSensitivity = 5;
    QVERIFY(read.patch == tfi);

    // The speaker bits of the register are not the file's to set: the patch plays on both.
    const PatchDecode speakers = Decode(WithByte(kVgiHex, 2, 0xE5), PatchFormat::Vgi);
    // E5 hex is the fixture's 25 hex with bits 7 and 6 set as well. Those two bits are accepted
    // and dropped, unlike bit 3 of the same byte, which the table of broken files expects to be
    // refused.
    QVERIFY2(speakers.ok(), speakers.fault.c_str());
    QVERIFY(speakers.patch == read.patch);

    // Bit 7 of the D1R byte is AM, as register 60 holds it: here OP2's (the third block).
    const PatchDecode am = Decode(WithByte(kVgiHex, 28, 0x80 | 0x0C), PatchFormat::Vgi);
    // The third block starts at byte 23 and D1R is the sixth byte in it, so 28. The low bits keep
    // the fixture's 0C hex, which leaves AM as the only difference from the plain reading.
    QVERIFY2(am.ok(), am.fault.c_str());
    FmPatch withAm = read.patch;
    withAm.operators[1].amplitudeModulation = 1;
    QVERIFY(am.patch == withAm);
}

// A version 11 header has 7 bytes: version, system, mode, FMS, FB, ALG and AMS. Blocks of 11 bytes
// start at 7, 18, 29 and 40, which makes 51. Each block runs MUL, TL, AR, D1R, SL, RR, AM, RS, DT,
// D2R, SSG-EG, so neither the order nor the block size is that of TFI.
void TestPatchFiles::dmpIsReadInRegisterOrderAndWrittenBackAsItWas()
{
    const std::vector<std::uint8_t> bytes = BytesFromHex(kDmpHex);
    const PatchDecode read = Decode(bytes, PatchFormat::Dmp);
    QVERIFY2(read.ok(), read.fault.c_str());
    QVERIFY(read.warnings.empty() && read.notes.empty());
    const FmPatch& p = read.patch;
    QCOMPARE(int(p.fmSensitivity), 3);
    QCOMPARE(int(p.feedback), 6);
    QCOMPARE(int(p.algorithm), 2);
    QCOMPARE(int(p.amSensitivity), 1);
    QCOMPARE(int(p.operators[0].totalLevel), 32);
    QCOMPARE(int(p.operators[0].detune), 0);
    // The second block is OP3, the third OP2.
    QCOMPARE(int(p.operators[2].multiple), 2);
    QCOMPARE(int(p.operators[2].totalLevel), 10);
    QCOMPARE(int(p.operators[2].amplitudeModulation), 1);
    QCOMPARE(int(p.operators[2].detune), 3);
    QCOMPARE(int(p.operators[1].totalLevel), 48);
    QCOMPARE(int(p.operators[1].ssgEg), 9);
    // OP2's stored 0 is -3, which is 7 in the chip's form, and OP4's stored 5 is +2. DMP counts
    // detune in the same way as TFI.
    QCOMPARE(int(p.operators[1].detune), 7);
    const FmOperator& op4 = p.operators[3];
    QCOMPARE(int(op4.attackRate), 31);
    QCOMPARE(int(op4.firstDecayRate), 8);
    QCOMPARE(int(op4.firstDecayLevel), 5);
    QCOMPARE(int(op4.releaseRate), 15);
    QCOMPARE(int(op4.rateScaling), 3);
    QCOMPARE(int(op4.detune), 2);
    QCOMPARE(int(op4.secondDecayRate), 31);
    QCOMPARE(int(op4.ssgEg), 15);
    QCOMPARE(HexText(EncodeDmp(p)), HexText(bytes));

    // The earlier versions hold the same blocks after a shorter header.
    std::vector<std::uint8_t> v10 = bytes;
    // The order of these two steps matters: once the system byte at 1 is gone, the mode moves up
    // to its place. Version 10 then has a header of 6 bytes and a size of 50.
    v10.erase(v10.begin() + 1); // no system byte
    v10[0] = 10;
    // Version 9 is also 51 bytes long, but it has no system byte: the mode sits at 1 and the
    // operator count at 2. Both must be set, as the fixture holds the system and the mode there.
    std::vector<std::uint8_t> v9 = bytes;
    v9[0] = 9;
    v9[1] = 1; // FM, then a count of operators
    v9[2] = 4;
    // Version 0 has neither system nor mode. The copy starts at the mode byte, which is then
    // overwritten with the version, so the header is 5 bytes and the file 5 + 44 = 49.
    std::vector<std::uint8_t> v0(bytes.begin() + 2, bytes.end());
    v0[0] = 0;
    for (const auto& older : { v10, v9, v0 }) {
        const PatchDecode again = Decode(older, PatchFormat::Dmp);
        QVERIFY2(again.ok(), again.fault.c_str());
        QVERIFY(again.patch == p);
        // Whatever version was read, the writer gives version 11, so all three older layouts end
        // up as the bytes of the fixture.
        QCOMPARE(HexText(EncodeDmp(again.patch)), HexText(bytes));
    }
}

// The earlier layout has the same size, header and order of bytes within a block as the present
// one, so nothing in it marks it for certain. The plain reader can only hint at it, and
// DecodeEarlierDmp must be called on purpose to get the operators back.
void TestPatchFiles::earlierDmpFilesOfThisProgramConvert()
{
    // Written before as OP1..OP4 with the register's DT: Bell (DT 3, 0, 7, 0).
    const FmPatch bell = BuiltInPatches()[4];
    // Version 11, system 2, mode 1, then FMS 0, FB 0, ALG 4 and AMS 0. Only the operators are
    // compared below, so the rest of this header need not match the patch.
    std::vector<std::uint8_t> earlier = BytesFromHex("0B 02 01 00 00 04 00");
    for (const FmOperator& o : bell.operators) {
        // The order here is the one within a DMP block. It must stay in step with the format,
        // since the values are pushed without names and a swapped pair would still give a file of
        // the right size.
        for (const std::uint8_t b : { o.multiple, o.totalLevel, o.attackRate, o.firstDecayRate,
                 o.firstDecayLevel, o.releaseRate, o.amplitudeModulation, o.rateScaling, o.detune,
                 o.secondDecayRate, o.ssgEg })
            earlier.push_back(b);
    }
    const PatchDecode now = Decode(earlier, PatchFormat::Dmp);
    QVERIFY2(now.ok(), now.fault.c_str());
    // The plain reading succeeds but gives other operators: it takes the second block as OP3 and
    // the third as OP2, and reads a register DT of 3 as none and of 0 as -3.
    QVERIFY(!(now.patch.operators == bell.operators));
    // The hint is looked for at the end of the list, as the DT byte of 7 in the third block brings
    // a warning of its own that comes before it.
    QCOMPARE(QString::fromStdString(now.warnings.back()),
        QString("its DT bytes are as this program wrote DMP files before it wrote them as other "
                "programs do; if it saved this file, convert it with ombrix-music patch "
                "--old-dmp"));
    const ExactBytes exact(earlier);
    const PatchDecode converted = DecodeEarlierDmp(exact.span());
    QVERIFY2(converted.ok(), converted.fault.c_str());
    QVERIFY(converted.warnings.empty());
    QVERIFY(converted.patch.operators == bell.operators);
    // Read back from the new layout, without a warning.
    const PatchDecode written = Decode(EncodeDmp(converted.patch), PatchFormat::Dmp);
    QVERIFY(written.warnings.empty());
    QVERIFY(written.patch.operators == bell.operators);
}

// Each row holds a value that is read with a warning and not refused. The warning names the byte
// as it stands in the file, while the last column gives the field as the patch holds it, in the
// chip's form.
void TestPatchFiles::bitsTheChipIgnoresAreMaskedWithAWarning_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<std::vector<std::uint8_t>>("bytes");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("field"); // OPn FIELD=value after masking
    // Byte 12 is the first of the second block, which is OP3's. 17 is 11 hex, and its low four
    // bits leave 1.
    QTest::newRow("TFI MUL 17") << int(PatchFormat::Tfi) << WithByte(kTfiHex, 12, 17)
                                << "byte 12 (OP3 MUL) is 17, outside 0-15; read as 1, the bits "
                                   "the chip takes"
                                << "OP3 MUL=1";
    QTest::newRow("VGI MUL 255") << int(PatchFormat::Vgi) << WithByte(kVgiHex, 3, 255)
                                 << "byte 3 (OP1 MUL) is 255, outside 0-15; read as 15, the "
                                    "bits the chip takes"
                                 << "OP1 MUL=15";
    // The dump is built from a whole patch and then changed in one byte: block 1, place 1 is OP3's
    // TL. 80 hex with 30 is 158, and without bit 7 it is 30 again.
    std::vector<std::uint8_t> y12 = Y12Of(kDefaultPatch);
    y12[16 + 1] = 0x80 | 30; // OP3's TL
    QTest::newRow("Y12 TL bit 7")
        << int(PatchFormat::Y12) << y12
        << "byte 17 (OP3 TL) is 158, outside 0-127; read as 30, the bits the chip takes"
        << "OP3 TL=30";
    // Byte 48 is the ninth of the block that starts at 40. Nothing is masked here: 7 is brought
    // down to 6, the largest stored value, and 6 - 3 = +3 is a detune of 3 in the patch.
    QTest::newRow("DMP DT 7") << int(PatchFormat::Dmp) << WithByte(kDmpHex, 48, 7)
                              << "byte 48 (OP4 DT) is 7, read as 6 (+3), the largest detune up"
                              << "OP4 DT=3";
}

void TestPatchFiles::bitsTheChipIgnoresAreMaskedWithAWarning()
{
    QFETCH(int, format);
    QFETCH(std::vector<std::uint8_t>, bytes);
    QFETCH(QString, warning);
    QFETCH(QString, field);
    const PatchDecode read = Decode(bytes, static_cast<PatchFormat>(format));
    QVERIFY2(read.ok(), read.fault.c_str());
    // A DT of 7 also hints at this program's earlier DMP layout.
    QCOMPARE(int(read.warnings.size()), format == int(PatchFormat::Dmp) ? 2 : 1);
    // The warning about the byte comes first and the hint about the layout after it, so index 0
    // serves both the rows with one warning and the DMP row with two.
    QCOMPARE(QString::fromStdString(read.warnings[0]), warning);
    // "OP3 MUL=1" becomes "OP3", "MUL" and "1", and the digit after "OP" less 1 is the index, here
    // 2. The split is at every space and equals sign, so a field name in this column cannot
    // contain either.
    const QStringList parts = field.split(QRegularExpression("[ =]"));
    const std::size_t n = parts[0].mid(2).toUInt() - 1;
    // The field is found by the name RangeOf gives it, so the name in the row must be spelled the
    // same way: with no match, this loop compares nothing.
    for (const OperatorField f : kOperatorFields) {
        if (RangeOf(f).name == parts[1].toStdString())
            QCOMPARE(int(FieldValue(read.patch.operators[n], f)), parts[2].toInt());
    }
}

void TestPatchFiles::dmpSecondDetuneIsListedAsLeftOut()
{
    // A related chip's second detune in the high bits of the DT byte.
    const PatchDecode read = Decode(WithByte(kDmpHex, 26, 0x26), PatchFormat::Dmp);
    QVERIFY2(read.ok(), read.fault.c_str());
    // Byte 26 is the DT of the block at 18. Of 26 hex only the low four bits are the detune, 6 or
    // +3, as in the fixture; the 2 above them is reported as a note and does not stop the reading.
    QCOMPARE(int(read.patch.operators[2].detune), 3);
    QCOMPARE(read.notes, std::vector<std::string> { "OP3 DT2" });
}

void TestPatchFiles::y12IsReadAsTheRegistersHoldIt()
{
    // Every field differs between operators, and AM and SSG-EG are set on some.
    FmPatch patch = Decode(BytesFromHex(kDmpHex), PatchFormat::Dmp).patch;
    // A dump has no place for the two sensitivities, so they come back as 0. They are cleared here
    // to let the whole patch be compared below, name included.
    patch.amSensitivity = 0;
    patch.fmSensitivity = 0;
    patch.name = "Dumped Voice";
    const PatchDecode read = Decode(Y12Of(patch), PatchFormat::Y12);
    QVERIFY2(read.ok(), read.fault.c_str());
    QCOMPARE(read.patch.name, patch.name);
    QVERIFY(read.patch == patch);
}

// With no choice given, the reader takes the first voice of the bank. In the "CH:" line FL is the
// feedback, CON the algorithm and PMS the FM sensitivity, so "64 5 3 1 2" gives FB 5, ALG 3, AMS 1
// and FMS 2.
void TestPatchFiles::opmGivesItsFirstPatch()
{
    const PatchDecode read = Decode(TextBytes(kOpmText), PatchFormat::Opm);
    QVERIFY2(read.ok(), read.fault.c_str());
    QVERIFY(read.notes.empty());
    const FmPatch& p = read.patch;
    QCOMPARE(p.name, std::string("Soft Horn"));
    QCOMPARE(int(p.feedback), 5);
    QCOMPARE(int(p.algorithm), 3);
    QCOMPARE(int(p.amSensitivity), 1);
    QCOMPARE(int(p.fmSensitivity), 2);
    // M1, C1, M2, C2 are OP1, OP2, OP3, OP4.
    QCOMPARE(int(p.operators[0].totalLevel), 35);
    QCOMPARE(int(p.operators[1].totalLevel), 10);
    QCOMPARE(int(p.operators[2].totalLevel), 40);
    QCOMPARE(int(p.operators[3].totalLevel), 2);
    // AMS-EN is the last value of an operator's line and is written as 128 for on, which the patch
    // keeps as 1.
    QCOMPARE(int(p.operators[1].amplitudeModulation), 1);
    QCOMPARE(int(p.operators[0].amplitudeModulation), 0);
    const FmOperator& m2 = p.operators[2];
    QCOMPARE(int(m2.attackRate), 18);
    QCOMPARE(int(m2.firstDecayRate), 4);
    QCOMPARE(int(m2.secondDecayRate), 0);
    QCOMPARE(int(m2.releaseRate), 5);
    QCOMPARE(int(m2.firstDecayLevel), 1);
    QCOMPARE(int(m2.rateScaling), 2);
    QCOMPARE(int(m2.multiple), 4);
    // DT1 is already in the chip's form, so M2's 7 is kept as 7 and not converted as the stored
    // detunes of TFI and DMP are.
    QCOMPARE(int(m2.detune), 7);
}

void TestPatchFiles::opmBankPatchesAreChosenByPlaceNumberOrName()
{
    const std::vector<std::uint8_t> bank = TextBytes(kOpmText);
    const std::vector<OpmBankEntry> entries = OpmBankEntries(bank);
    QCOMPARE(int(entries.size()), 2);
    QCOMPARE(entries[1].number, std::string("1"));
    QCOMPARE(entries[1].name, std::string("Second"));
    QCOMPARE(int(entries[1].line), 14);

    // Gives the name of the chosen patch on success and the error otherwise, so that both outcomes
    // can be checked with one comparison. The path is only a label for the message here, as the
    // bytes are passed in.
    auto read = [&](const PatchChoice& choice) {
        const PatchFileRead r = ReadPatchBytes(bank, "/d/bank.opm", choice);
        return r.ok ? QString::fromStdString(r.patch.name) : QString::fromStdString(r.error);
    };
    QCOMPARE(read({}), QString("Soft Horn"));
    // A place counts from 0, so 1 is the second voice. The rows after it pass text instead, which
    // is compared as a number if it is one ("001" finds @:1) and as a name in any case otherwise.
    QCOMPARE(read({ {}, 1 }), QString("Second"));
    QCOMPARE(read({ "1", {} }), QString("Second"));
    QCOMPARE(read({ "001", {} }), QString("Second"));
    QCOMPARE(read({ "soft HORN", {} }), QString("Soft Horn"));
    QCOMPARE(read({ "7", {} }),
        QString("Cannot read \"/d/bank.opm\": it holds no patch @:7 (its 2 patches run from @:0 "
                "Soft Horn to @:1 Second)"));
    QCOMPARE(read({ "Tuba", {} }),
        QString("Cannot read \"/d/bank.opm\": it holds no patch named \"Tuba\" (its 2 patches "
                "run from @:0 Soft Horn to @:1 Second)"));
    // A number with this many digits fits no built-in integer type, and it must end as "no such
    // patch" and not wrap round to one that exists. Only the first 44 characters are compared,
    // which is exactly the length of the expected text.
    QCOMPARE(read({ "99999999999999999999999", {} }).left(44),
        QString("Cannot read \"/d/bank.opm\": it holds no patch"));
    QCOMPARE(
        QString::fromStdString(ReadPatchBytes(BytesFromHex(kTfiHex), "a.tfi", { "1", {} }).error),
        QString("Cannot read \"a.tfi\": only an OPM bank holds more than one patch to choose "
                "from"));

    // The ".opm:" here belongs to a folder, as a slash follows it, so the path stays whole. In the
    // next case the colon of "a:b" does not split either; the one right after the ".OPM" of the
    // file's name does.
    const PatchFileName plain = SplitPatchChoice("dir.opm:x/piano.tfi");
    QCOMPARE(plain.path, std::string("dir.opm:x/piano.tfi"));
    QVERIFY(plain.choice.empty());
    const PatchFileName chosen = SplitPatchChoice("a:b/Bank.OPM:Finger Bass");
    QCOMPARE(chosen.path, std::string("a:b/Bank.OPM"));
    QCOMPARE(chosen.choice, std::string("Finger Bass"));
}

void TestPatchFiles::opmListsWhatTheChipCannotTake()
{
    // The first voice now has PAN 128, SLOT 112 and NE 1. SLOT 112 lacks one of the four bits set
    // in 120, the value that passes without a note.
    QByteArray text = Replaced("CH: 64 5 3 1 2 120 0", "CH: 128 5 3 1 2 112 1");
    text.replace("LFO: 0 0 0 0 0", "LFO: 200 0 10 2 0");
    text.replace("M2: 18 4 0 5 1 40 2 4 7 0 0", "M2: 18 4 0 5 1 40 2 4 7 2 0");
    const PatchDecode read = Decode(OpmBytes(text), PatchFormat::Opm);
    QVERIFY2(read.ok(), read.fault.c_str());
    QStringList notes;
    for (const std::string& note : read.notes)
        notes << QString::fromStdString(note);
    // One joined string fixes the order of the notes as well as their wording. All of this is left
    // out with a note, while the rest of the voice is still read.
    QCOMPARE(notes.join(", "),
        QString("noise (NE), the operator mask (SLOT 112), OP3 DT2, "
                "the LFO (the YM2612's is one for all channels), the panning (PAN 128)"));
}

void TestPatchFiles::readOnlyFormatsKeepEverythingThroughDmp_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<std::vector<std::uint8_t>>("bytes");
    QTest::newRow("VGI") << int(PatchFormat::Vgi) << BytesFromHex(kVgiHex);
    // The dump is made from the DMP fixture, so its operators have AM, SSG-EG and detunes both up
    // and down, while AMS and FMS are lost in the dump and not in the writing that is tested.
    QTest::newRow("Y12") << int(PatchFormat::Y12)
                         << Y12Of(Decode(BytesFromHex(kDmpHex), PatchFormat::Dmp).patch);
    QTest::newRow("OPM") << int(PatchFormat::Opm) << TextBytes(kOpmText);
}

void TestPatchFiles::readOnlyFormatsKeepEverythingThroughDmp()
{
    QFETCH(int, format);
    QFETCH(std::vector<std::uint8_t>, bytes);
    FmPatch read = Decode(bytes, static_cast<PatchFormat>(format)).patch;
    // DMP has no field for the name, so it is cleared before the comparison. The rows must also
    // avoid a detune of 4, which the chip treats as none and which would come back as 0.
    read.name.clear();
    const PatchDecode again = Decode(EncodeDmp(read), PatchFormat::Dmp);
    QVERIFY2(again.ok(), again.fault.c_str());
    QVERIFY(again.patch == read);
}

void TestPatchFiles::everyBuiltInPatchSurvivesBothWrittenFormats()
{
    // The patch is taken by value so that its name can be cleared without touching the built-in
    // list.
    for (FmPatch patch : BuiltInPatches()) {
        patch.name.clear();
        // TFI has no AM, AMS or FMS, so a built-in patch that used one of them would fail here.
        // One that passes can be saved in either format with nothing lost but its name.
        for (const PatchFormat format : { PatchFormat::Tfi, PatchFormat::Dmp }) {
            const std::vector<std::uint8_t> bytes = EncodePatch(patch, format);
            const PatchDecode read = Decode(bytes, format);
            QVERIFY2(read.ok(), read.fault.c_str());
            QVERIFY2(read.patch == patch, PatchFormatName(format));
            QCOMPARE(HexText(EncodePatch(read.patch, format)), HexText(bytes));
        }
    }
}

void TestPatchFiles::brokenFilesAreRefusedNamingFileAndFault_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<std::vector<std::uint8_t>>("bytes");
    QTest::addColumn<QString>("fault");

    // The name decides the format, so it has to carry the right extension. The fault is the text
    // after the path in the message, to be matched word for word.
    auto row = [](const char* what, const char* name, std::vector<std::uint8_t> bytes,
                   const char* fault) { QTest::newRow(what) << name << bytes << fault; };
    row("TFI empty", "a.tfi", {}, "a TFI file is 42 bytes, this one has 0");
    row("TFI one byte short", "a.tfi", Resized(kTfiHex, 41),
        "a TFI file is 42 bytes, this one has 41");
    row("TFI one byte long", "a.tfi", Resized(kTfiHex, 43),
        "a TFI file is 42 bytes, this one has 43");
    row("TFI ALG 8", "a.tfi", WithByte(kTfiHex, 0, 8), "byte 0 (ALG) is 8, outside 0-7");
    // A detune of 7 is refused in TFI, where DMP reads it as 6 with a warning. The two formats
    // differ on purpose in these tests, so a shared check would break one of the tables.
    row("TFI DT 7", "a.tfi", WithByte(kTfiHex, 3, 7), "byte 3 (OP1 DT) is 7, outside 0-6");
    row("TFI TL 128 in the last block", "a.tfi", WithByte(kTfiHex, 34, 128),
        "byte 34 (OP4 TL) is 128, outside 0-127");
    row("TFI SSG-EG 16", "a.tfi", WithByte(kTfiHex, 41, 16),
        "byte 41 (OP4 SSG-EG) is 16, outside 0-15");
    row("VGI of TFI size", "a.vgi", BytesFromHex(kTfiHex),
        "a VGI file is 43 bytes, this one has 42");
    row("VGI FB 8", "a.vgi", WithByte(kVgiHex, 1, 8), "byte 1 (FB) is 8, outside 0-7");
    row("VGI unused bit 3 of the LFO byte", "a.vgi", WithByte(kVgiHex, 2, 0x08),
        "byte 2 (AMS and FMS) is 08 hex, with bits set that the chip does not use");
    row("VGI RR 16", "a.vgi", WithByte(kVgiHex, 10, 16), "byte 10 (OP1 RR) is 16, outside 0-15");
    row("VGI bit 5 of AM and D1R", "a.vgi", WithByte(kVgiHex, 18, 0x2A),
        "byte 18 (OP3 AM and D1R) is 2A hex, with bits set that the chip does not use");
    row("DMP empty", "a.dmp", {}, "a DMP file is 49 to 51 bytes, this one has 0");
    // The version byte alone sets the expected size, so it is looked at before the length is
    // judged, and a file of two bytes can be told it lacks 49 of 51.
    row("DMP two bytes", "a.dmp", Resized(kDmpHex, 2),
        "a DMP file of version 11 is 51 bytes, this one has 2");
    row("DMP version 8", "a.dmp", WithByte(kDmpHex, 0, 8),
        "file version 8 is not read (versions 0, 9, 10 and 11 are)");
    row("DMP version 12", "a.dmp", WithByte(kDmpHex, 0, 12),
        "file version 12 is not read (versions 0, 9, 10 and 11 are)");
    row("DMP the console's PSG", "a.dmp", WithByte(kDmpHex, 1, 3),
        "system 3 is the console's PSG, not the YM2612 (system 2)");
    row("DMP a related FM chip", "a.dmp", WithByte(kDmpHex, 1, 8),
        "system 8 is a related FM chip, whose patches are not the YM2612's (system 2)");
    row("DMP another system", "a.dmp", WithByte(kDmpHex, 1, 5),
        "system 5 is not the YM2612 console (system 2)");
    row("DMP a PSG instrument", "a.dmp", WithByte(kDmpHex, 2, 0),
        "instrument mode 0 is a PSG instrument (volume and arpeggio sequences), not FM (mode 1)");
    // Version 10 has no system byte, so the fixture's system 2 is read as the mode. The file is
    // also one byte too long for version 10, and the expected fault shows that the mode is checked
    // before the size.
    row("DMP version 10, a PSG instrument", "a.dmp", WithByte(kDmpHex, 0, 10),
        "instrument mode 2 is not FM (mode 1)");
    // The mode at byte 1 is set to 1 first, as the fixture's 2 there would be refused as a mode
    // before the missing byte was noticed.
    row(
        "DMP version 9 one byte short", "a.dmp",
        [] {
            std::vector<std::uint8_t> v9 = WithByte(kDmpHex, 0, 9);
            v9[1] = 1;
            v9.pop_back();
            return v9;
        }(),
        "a DMP file of version 9 is 51 bytes, this one has 50");
    row("DMP version 0 of version 11's size", "a.dmp", WithByte(kDmpHex, 0, 0),
        "a DMP file of version 0 is 49 bytes, this one has 51");
    row("DMP one byte short", "a.dmp", Resized(kDmpHex, 50),
        "a DMP file of version 11 is 51 bytes, this one has 50");
    // Byte 37 is 29 + 8, the DT of OP2. The 1 in the high bits would only give a note; the 8 in
    // the low four is what gets the file refused.
    row("DMP DT 8", "a.dmp", WithByte(kDmpHex, 37, 0x18),
        "byte 37 (OP2 DT) is 8 in its low 4 bits, outside 0-7");
    row("DMP AMS 4", "a.dmp", WithByte(kDmpHex, 6, 4), "byte 6 (AMS) is 4, outside 0-3");
    row("DMP AM 2", "a.dmp", WithByte(kDmpHex, 13, 2), "byte 13 (OP1 AM) is 2, outside 0-1");
    row("DMP D2R 32", "a.dmp", WithByte(kDmpHex, 49, 32), "byte 49 (OP4 D2R) is 32, outside 0-31");
    const std::vector<std::uint8_t> y12 = Y12Of(kDefaultPatch);
    // Captures the dump by reference but changes a copy, so each row starts from the same valid
    // file.
    auto y12With = [&](std::size_t at, std::uint8_t value) {
        std::vector<std::uint8_t> bytes = y12;
        bytes[at] = value;
        return bytes;
    };
    row("Y12 one byte short", "a.y12", std::vector<std::uint8_t>(y12.begin(), y12.end() - 1),
        "a Y12 file is 128 bytes, this one has 127");
    row("Y12 bit 7 of DT and MUL", "a.y12", y12With(0, 0x81),
        "byte 0 (OP1 DT and MUL) is 81 hex, with bits set that the chip does not use");
    row("Y12 bit 5 of RS and AR", "a.y12", y12With(2, 0x3F),
        "byte 2 (OP1 RS and AR) is 3F hex, with bits set that the chip does not use");
    row("Y12 bits 6-5 of AM and D1R", "a.y12", y12With(19, 0x60),
        "byte 19 (OP3 AM and D1R) is 60 hex, with bits set that the chip does not use");
    row("Y12 SSG-EG 16", "a.y12", y12With(38, 0x10), "byte 38 (OP2 SSG-EG) is 16, outside 0-15");
    row("Y12 ALG 9", "a.y12", y12With(64, 9), "byte 64 (ALG) is 9, outside 0-7");
    row("OPM empty", "a.opm", {}, "no patch in it (no line starting with \"@:\")");
    row("OPM with comments only", "a.opm", TextBytes("//@:0 not a patch\n"),
        "no patch in it (no line starting with \"@:\")");
    // The second voice still has its own "C2:" line, and it must not fill the gap: a patch ends
    // where the next "@:" line starts.
    row("OPM without C2", "a.opm", OpmBytes(Replaced("C2: 25 6 3 8 4 2 3 1 5 0 0\n", "")),
        "the patch of line 6 has no C2: line");
    row("OPM without CH", "a.opm", OpmBytes(Replaced("CH: 64 5 3 1 2 120 0\n", "")),
        "the patch of line 6 has no CH: line");
    row("OPM ten values", "a.opm",
        OpmBytes(Replaced("M1: 20 5 2 7 3 35 1 2 3 0 0", "M1: 20 5 2 7 3 35 1 2 3 0")),
        "the M1: line has 10 values, 11 expected");
    row("OPM twelve values", "a.opm",
        OpmBytes(Replaced("M1: 20 5 2 7 3 35 1 2 3 0 0", "M1: 20 5 2 7 3 35 1 2 3 0 0 0")),
        "the M1: line has more than 11 values");
    row("OPM a word for TL", "a.opm", OpmBytes(Replaced("C1: 31 8 1 6 2 10", "C1: 31 8 1 6 2 ten")),
        "the C1: line's TL \"ten\" is not a whole number");
    row("OPM a negative MUL", "a.opm",
        OpmBytes(Replaced("C2: 25 6 3 8 4 2 3 1", "C2: 25 6 3 8 4 2 3 -1")),
        "the C2: line's MUL \"-1\" is not a whole number");
    row("OPM TL 128", "a.opm", OpmBytes(Replaced("C1: 31 8 1 6 2 10", "C1: 31 8 1 6 2 128")),
        "the C1: line's TL 128 is outside 0-127");
    row("OPM CON 8", "a.opm", OpmBytes(Replaced("CH: 64 5 3", "CH: 64 5 8")),
        "the CH: line's CON 8 is outside 0-7");
    row("OPM AMS-EN 64", "a.opm",
        OpmBytes(Replaced("C1: 31 8 1 6 2 10 0 1 0 0 128", "C1: 31 8 1 6 2 10 0 1 0 0 64")),
        "the C1: line's AMS-EN 64 is neither 0 nor 128");
    row("OPM LFO WF 4", "a.opm", OpmBytes(Replaced("LFO: 0 0 0 0 0", "LFO: 0 0 0 4 0")),
        "the LFO: line's WF 4 is outside 0-3");
}

void TestPatchFiles::brokenFilesAreRefusedNamingFileAndFault()
{
    QFETCH(QString, name);
    QFETCH(std::vector<std::uint8_t>, bytes);
    QFETCH(QString, fault);

    // Each row gets a directory of its own, which is removed with its files when the function
    // returns, so rows may share a name such as "a.tfi".
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QVERIFY(WriteFile(path, bytes));
    const PatchFileRead read = ReadPatchFile(path.toStdString());
    QVERIFY(!read.ok);
    QCOMPARE(QString::fromStdString(read.error), "Cannot read \"" + path + "\": " + fault);
}

void TestPatchFiles::filesThatCannotBeReadAreRefused()
{
    QTemporaryDir dir;
    auto error = [&](const QString& name) {
        const PatchFileRead read = ReadPatchFile(dir.filePath(name).toStdString());
        return read.ok ? QString("read") : QString::fromStdString(read.error);
    };
    const QString prefix = "Cannot read \"" + dir.path() + "/";
    QCOMPARE(error("missing.tfi"), prefix + "missing.tfi\": No such file or directory");
    // A folder with a patch extension gets past the check of the name, so it is the kind of file
    // that has to be looked at before any reading.
    QVERIFY(QDir(dir.path()).mkdir("folder.dmp"));
    QCOMPARE(error("folder.dmp"), prefix + "folder.dmp\": not a regular file");
    // A pipe is refused at once rather than waited on.
    QCOMPARE(::mkfifo(dir.filePath("pipe.opm").toLocal8Bit().constData(), 0600), 0);
    // Opening a pipe to read normally waits for a writer, and there is none here, so a reader that
    // opened first and checked later would hang this test.
    QCOMPARE(error("pipe.opm"), prefix + "pipe.opm\": not a regular file");
    QVERIFY(WriteFile(dir.filePath("notes.txt"), BytesFromHex(kTfiHex)));
    QCOMPARE(error("notes.txt"),
        prefix
            + "notes.txt\": not a patch file (the name ends in none of .tfi, .vgi, .dmp, "
              ".y12, .opm)");
    // OPM text has no fixed size, so the limit on the file is what stops this one. One byte over
    // kMaxPatchFileSize makes the 1048577 in the message, so the limit itself is 1048576.
    QVERIFY(WriteFile(dir.filePath("huge.opm"), std::vector<std::uint8_t>(kMaxPatchFileSize + 1)));
    QCOMPARE(error("huge.opm"), prefix + "huge.opm\": too large for a patch file (1048577 bytes)");

    // A file without a name of its own gives the patch the file's; the extension in any case.
    QVERIFY(WriteFile(dir.filePath("Warm Bass.TFI"), BytesFromHex(kTfiHex)));
    const PatchFileRead read = ReadPatchFile(dir.filePath("Warm Bass.TFI").toStdString());
    QVERIFY2(read.ok, read.error.c_str());
    QCOMPARE(read.patch.name, std::string("Warm Bass"));
}

void TestPatchFiles::savingChoosesTheFormatByExtension()
{
    const FmPatch patch = Decode(BytesFromHex(kDmpHex), PatchFormat::Dmp).patch;
    const PatchFileBytes dmp = PatchBytesForPath(patch, "/tmp/x/voice.DMP");
    QVERIFY(dmp.ok);
    // PatchBytesForPath returns the bytes and writes no file, so the folder in the path need not
    // exist. Only the extension counts, and its case does not.
    QCOMPARE(HexText(dmp.bytes), HexText(BytesFromHex(kDmpHex)));
    const PatchFileBytes tfi = PatchBytesForPath(patch, "voice.tfi");
    QVERIFY(tfi.ok);
    QCOMPARE(tfi.bytes.size(), std::size_t(42));

    const PatchFileBytes opm = PatchBytesForPath(patch, "voice.opm");
    QVERIFY(!opm.ok);
    QCOMPARE(QString::fromStdString(opm.error),
        QString("Cannot write \"voice.opm\": patches are saved as TFI or DMP (a name ending in "
                ".tfi or .dmp)"));
    FmPatch broken = patch;
    // The range check covers the patch itself and not only files that are read: an AR above 31 has
    // to be refused before any bytes are made. Index 2 is OP3 in the message.
    broken.operators[2].attackRate = 40;
    const PatchFileBytes refused = PatchBytesForPath(broken, "voice.tfi");
    QVERIFY(!refused.ok);
    QCOMPARE(QString::fromStdString(refused.error),
        QString("Cannot write \"voice.tfi\": OP3 AR 40 is outside 0-31"));
}

void TestPatchFiles::fieldsAFormatCannotKeepAreListed()
{
    FmPatch patch = Decode(BytesFromHex(kDmpHex), PatchFormat::Dmp).patch;
    // The patch is captured by reference, so the changes made to it further down are seen by the
    // last call.
    auto lost = [&](PatchFormat format) {
        QStringList names;
        for (const std::string& field : FieldsLostInFormat(patch, format))
            names << QString::fromStdString(field);
        return names.join(' ');
    };
    QCOMPARE(lost(PatchFormat::Dmp), QString());
    // The fixture uses AM on two operators and has AMS 1 and FMS 3, so all three are reported for
    // TFI. A field is listed only when the patch uses it: the name is missing here because a patch
    // read from DMP has none until one is set.
    QCOMPARE(lost(PatchFormat::Tfi), QString("AM AMS FMS"));
    patch.right = 0;
    patch.name = "Mine";
    QCOMPARE(lost(PatchFormat::Dmp), QString("Left/Right name"));
}

void TestPatchFiles::savedFilesReadBackAndFailuresAreNamed()
{
    QTemporaryDir dir;
    FmPatch patch = BuiltInPatches()[4];
    for (const char* name : { "bell.tfi", "bell.dmp" }) {
        const std::string path = dir.filePath(name).toStdString();
        // Success is an empty string, and any other result is the message for the user.
        QCOMPARE(SavePatchFile(patch, path), std::string());
        const PatchFileRead read = ReadPatchFile(path);
        QVERIFY2(read.ok, read.error.c_str());
        patch.name = "bell"; // named after the file
        QVERIFY2(read.patch == patch, name);
    }
    const std::string missing = dir.filePath("no/such/folder.tfi").toStdString();
    // The folders on the way are not created, so the system's own reason is passed on.
    QCOMPARE(SavePatchFile(patch, missing),
        "Cannot create \"" + missing + "\": No such file or directory");

    // A refused patch leaves the older file as it was.
    const std::string older = dir.filePath("bell.tfi").toStdString();
    FmPatch broken = patch;
    broken.feedback = 9;
    QCOMPARE(SavePatchFile(broken, older), "Cannot write \"" + older + "\": FB 9 is outside 0-7");
    // The range fault has to be found before the file is opened for writing, as opening it would
    // already empty the older one. The comparison includes the name, which the loop above set to
    // "bell", the name the file gives.
    QVERIFY(ReadPatchFile(older).patch == patch);
}

#ifdef TOT_SHARED_PATCHES
void TestPatchFiles::realFilesAreReadAsOtherReadersReadThem_data()
{
    QTest::addColumn<QString>("file"); // with ":choice" for a patch of a bank
    QTest::addColumn<QString>("patch"); // as a song file's patch line
    QTest::addColumn<QString>("warnings");
    // Each line as an independent reading of the public descriptions gives it.
    auto row = [](const char* file, const char* patch, const char* warnings = "") {
        QTest::newRow(file) << file << patch << warnings;
    };
    row("vers00.dmp",
        "ALG 0 FB 0 AMS 0 FMS 0 L 1 R 1 OP1 7 0 10 0 31 0 0 0 0 0 0 OP2 7 0 15 1 31 0 11 15 5 0 0 "
        "OP3 7 0 33 0 31 11 8 10 6 0 0 OP4 7 0 0 0 31 0 0 15 4 0 0 NAME vers00");
    row("vers09.dmp",
        "ALG 6 FB 7 AMS 0 FMS 0 L 1 R 1 OP1 0 1 27 0 31 0 0 0 0 0 0 OP2 0 3 15 0 31 0 0 0 6 0 0 "
        "OP3 3 4 15 0 31 0 0 0 6 0 0 OP4 7 4 15 0 31 0 0 0 6 0 0 NAME vers09");
    row("vers10.dmp",
        "ALG 2 FB 7 AMS 0 FMS 0 L 1 R 1 OP1 3 2 14 1 31 0 0 0 4 0 0 OP2 3 4 25 1 31 16 1 1 4 0 0 "
        "OP3 0 2 13 0 31 16 1 2 4 0 0 OP4 7 4 32 2 31 16 1 1 7 0 0 NAME vers10");
    row("vers11.dmp",
        "ALG 6 FB 7 AMS 2 FMS 0 L 1 R 1 OP1 3 8 40 1 25 15 2 10 6 0 0 OP2 0 1 0 1 25 1 1 10 6 0 1 "
        "OP3 5 10 35 1 31 16 1 6 6 0 0 OP4 3 4 0 2 28 10 1 6 4 0 0 NAME vers11");
    row("fiddle.dmp",
        "ALG 4 FB 5 AMS 0 FMS 0 L 1 R 1 OP1 0 3 24 0 27 14 0 8 3 0 0 OP2 0 1 9 0 26 15 0 1 10 0 0 "
        "OP3 0 0 127 0 31 31 31 15 15 0 0 OP4 0 0 127 0 31 31 31 15 15 0 0 NAME fiddle");
    row("genesis-bass.dmp",
        "ALG 0 FB 1 AMS 0 FMS 0 L 1 R 1 OP1 0 10 36 0 31 18 0 2 15 0 0 OP2 7 0 45 0 31 14 4 2 15 0 "
        "0 OP3 3 0 19 1 31 10 4 2 15 0 0 OP4 0 0 5 1 31 10 3 2 15 0 0 NAME genesis-bass");
    row("piano.tfi",
        "ALG 2 FB 0 AMS 0 FMS 0 L 1 R 1 OP1 0 1 32 0 31 12 4 1 2 0 0 OP2 0 4 32 3 31 12 4 1 2 0 0 "
        "OP3 0 2 28 3 31 12 4 1 2 0 0 OP4 0 1 12 1 31 10 8 2 5 0 0 NAME piano");
    row("bandoneon.y12",
        "ALG 2 FB 6 AMS 0 FMS 0 L 1 R 1 OP1 3 1 30 0 18 5 0 1 7 0 0 OP2 3 7 21 0 15 8 0 6 8 0 0 "
        "OP3 7 2 52 0 10 9 3 2 9 0 0 OP4 0 2 16 2 11 22 0 1 9 0 0 NAME Earthworm Jim 2");
    row("tl-bit7.y12",
        "ALG 4 FB 0 AMS 0 FMS 0 L 1 R 1 OP1 3 7 35 0 31 7 0 1 0 0 0 OP2 7 2 25 0 31 10 0 0 7 0 0 "
        "OP3 7 7 35 0 31 7 0 1 0 0 0 OP4 4 9 25 0 31 13 0 0 7 0 0 NAME Sonic the Hedgeh",
        "byte 33 (OP2 TL) is 153, outside 0-127; read as 25, the bits the chip takes\n"
        "byte 49 (OP4 TL) is 153, outside 0-127; read as 25, the bits the chip takes");
    // M1: 25 18 14 6 3 28 0 5 6 0 0 is AR D1R D2R RR D1L TL KS MUL DT1 DT2 AMS-EN.
    row("basses.opm",
        "ALG 0 FB 0 AMS 0 FMS 0 L 1 R 1 OP1 6 5 28 0 25 18 14 3 6 0 0 OP2 2 4 31 0 28 26 8 7 6 0 0 "
        "OP3 1 1 21 0 27 7 0 15 6 0 0 OP4 3 1 0 0 29 11 10 2 8 0 0 NAME Acoustic Bass");
    row("basses.opm:2",
        "ALG 0 FB 0 AMS 0 FMS 0 L 1 R 1 OP1 3 3 31 0 31 15 0 1 11 0 0 OP2 3 2 46 0 31 13 0 1 10 0 "
        "0 "
        "OP3 3 1 24 0 31 10 0 1 10 0 0 OP4 3 1 0 0 31 4 0 15 11 0 0 NAME Finger Bass");
    row("basses.opm:fretless bass",
        "ALG 0 FB 0 AMS 0 FMS 0 L 1 R 1 OP1 5 1 21 0 31 0 0 15 3 0 0 OP2 0 1 54 0 31 0 0 15 6 0 0 "
        "OP3 5 1 26 0 31 0 0 11 7 0 0 OP4 0 1 2 0 31 4 0 15 12 0 0 NAME Fretless Bass");
}

void TestPatchFiles::realFilesAreReadAsOtherReadersReadThem()
{
    QFETCH(QString, file);
    QFETCH(QString, patch);
    QFETCH(QString, warnings);
    // The choice is split off after the folder has been put in front, so ":2" or ":fretless bass"
    // travels with the path until here. With no choice the text is empty and the first patch of a
    // bank is read.
    const PatchFileName name = SplitPatchChoice(SharedPatchFile(qPrintable(file)).toStdString());
    const PatchFileRead read = ReadPatchFile(name.path, { name.choice, {} });
    QVERIFY2(read.ok, read.error.c_str());
    QCOMPARE(QString::fromStdString(PatchToText(read.patch)), patch);
    QStringList said;
    for (const std::string& w : read.warnings)
        said << QString::fromStdString(w);
    QCOMPARE(said.join('\n'), warnings);
    QVERIFY(read.notes.empty());

    // Through each writer and back: the same fields (a DT of 4, none, comes back as 0).
    FmPatch expected = read.patch;
    expected.name.clear();
    // TFI and DMP have a single value for no detune, so the chip's second form of it cannot
    // survive them. OP4 of tl-bit7.y12 is such a case, with DT 4.
    for (FmOperator& o : expected.operators)
        o.detune = o.detune == 4 ? 0 : o.detune;
    for (const PatchFormat format : { PatchFormat::Tfi, PatchFormat::Dmp }) {
        FmPatch kept = expected;
        if (format == PatchFormat::Tfi) {
            kept.amSensitivity = kept.fmSensitivity = 0;
            for (FmOperator& o : kept.operators)
                o.amplitudeModulation = 0;
        }
        const PatchDecode back = Decode(EncodePatch(read.patch, format), format);
        // Four DT bytes of 0 (-3 each) also look like this program's earlier DMP layout.
        const bool allDown = std::all_of(kept.operators.begin(), kept.operators.end(),
            [](const FmOperator& o) { return o.detune == 7; });
        // vers00.dmp has a detune of 7 in all four operators. It is itself read without a warning,
        // yet once written again as a version 11 file it must bring the hint.
        QVERIFY2(back.ok(), PatchFormatName(format));
        QCOMPARE(back.warnings,
            format == PatchFormat::Dmp && allDown ? std::vector<std::string> { kEarlierDmpHint }
                                                  : std::vector<std::string> {});
        QVERIFY2(back.patch == kept, PatchFormatName(format));
    }
}
#endif

// The one list of extensions: what the messages and dialogs name is what the reader knows.
void TestPatchFiles::extensionsNameTheirFormats()
{
    QCOMPARE(PatchExtensionList(".", ", "), std::string(".tfi, .vgi, .dmp, .y12, .opm"));
    QCOMPARE(PatchExtensionList("*.", " "), std::string("*.tfi *.vgi *.dmp *.y12 *.opm"));
    for (const PatchFormat format : { PatchFormat::Tfi, PatchFormat::Vgi, PatchFormat::Dmp,
             PatchFormat::Y12, PatchFormat::Opm }) {
        // The extension is the format's name in small letters, so a format whose name differed
        // from its extension would need more than an entry in the list.
        std::string lower = PatchFormatName(format);
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        QCOMPARE(PatchFormatOfPath("bank/a." + lower), std::optional(format));
        QCOMPARE(
            PatchFormatOfPath(std::string("A.") + PatchFormatName(format)), std::optional(format));
    }
    // A dot in a folder's name is not an extension: only the part after the last slash counts.
    QVERIFY(!PatchFormatOfPath("a.tfi/b"));
    QVERIFY(!PatchFormatOfPath("a.bin"));
    // The bytes are empty too, but the name is judged first, so the message is about the extension
    // and not about the size.
    const PatchFileRead refused = ReadPatchBytes({}, "song.bin", {});
    QVERIFY2(refused.error.ends_with("(the name ends in none of .tfi, .vgi, .dmp, .y12, .opm)"),
        refused.error.c_str());
}

QTEST_APPLESS_MAIN(TestPatchFiles)
#include "tst_patch_files.moc"
