/*
 * Feeds PackedWriter short scripts of words and bytes and compares what reaches a MemorySink.
 * Words are packed in pairs, three bytes to a pair, so between calls the writer carries state:
 * PackPos, PackBuffer and the open handle OutFileNo. The tests follow that state through OpenOut,
 * the writes and CloseOut, which adds the end mark and reports any earlier failure. They also
 * check that reopening, unloading or a failed write discards what was already sent, and that
 * writers share nothing.
 */
#include "build/packed_writer.h"
#include "test_songs.h"

#include <QTest>

#include <cerrno>
#include <cstring>

// The packed writer's state table, run against a memory sink.
class TestPackedWriter : public QObject {
    Q_OBJECT

private slots:
    void followsTheStateTable_data();
    void followsTheStateTable();
    void failedWriteStopsTheOutput();
    void nothingOpenDoesNothing();
    void eachWriterKeepsItsOwnOutput();
    void reopeningDropsTheUnfinishedOutput();
    void unloadDropsTheUnfinishedOutput();
};

namespace {

// Runs "w184 b2C ..." (w = WriteOut, b = WriteOutByte, values in hex, may be negative).
void RunOps(PackedWriter& m, const QString& ops)
{
    for (const QString& op : ops.split(' ', Qt::SkipEmptyParts)) {
        bool ok = false;
        // The first character picks the call and the rest is the value: "w-1" becomes
        // WriteOut(-1).
        const std::int32_t value = op.mid(1).toInt(&ok, 16);
        QVERIFY2(ok, qPrintable(op));
        if (op[0] == 'w')
            m.WriteOut(value);
        else
            m.WriteOutByte(value);
    }
}

} // namespace

void TestPackedWriter::followsTheStateTable_data()
{
    QTest::addColumn<QString>("ops");
    QTest::addColumn<int>("packPos"); // before CloseOut
    QTest::addColumn<QString>("packBuffer"); // before CloseOut
    QTest::addColumn<QString>("bytes");

    QTest::newRow("no word since opening") << "" << 0 << "000000"
                                           << "FF";
    // The first word moves PackPos from 0 to 1 and leaves no other trace, so the scripts that test
    // packing begin with a word to be thrown away.
    QTest::newRow("first word swallowed") << "w123" << 1 << "000000"
                                          << "FF";
    // The second word goes in with its last digit first: 184 and 94A make 184A94. With no word
    // held, the end mark is a lone FF.
    QTest::newRow("even count") << "w001 w184 w94A" << 1 << "184A94"
                                << "18 4A 94 FF";
    QTest::newRow("held word completed with FF0") << "w001 w400" << 4 << "400000"
                                                  << "40 00 FF";
    // PackPos 4 means a word is held. 400 overwrites just the first three digits, so A94 from the
    // last pair is still there until CloseOut puts 0FF over it.
    QTest::newRow("pair then held word") << "w001 w184 w94A w400" << 4 << "400A94"
                                         << "18 4A 94 40 00 FF";
    QTest::newRow("header then words") << "b2C b01 b05 b0A b14 w001 w184 w94A w400" << 4 << "400A94"
                                       << "2C 01 05 0A 14 18 4A 94 40 00 FF";
    // Bytes bypass the pack buffer: 77 goes out at once while 184 still waits for 94A.
    QTest::newRow("byte while a word is held comes first") << "w001 w184 b77 w94A" << 1 << "184A94"
                                                           << "77 18 4A 94 FF";
    QTest::newRow("minus one is FFF") << "w0 w-1 w0" << 1 << "FFF000"
                                      << "FF F0 00 FF";
    // 12345 is cut to 345 and 7ABC to ABC, which goes in as C, then AB.
    QTest::newRow("wide words keep their low 12 bits") << "w0 w12345 w7ABC" << 1 << "345CAB"
                                                       << "34 5C AB FF";
    QTest::newRow("bytes keep their low 8 bits") << "b1AB b-2 b100" << 0 << "000000"
                                                 << "AB FE 00 FF";
}

void TestPackedWriter::followsTheStateTable()
{
    QFETCH(QString, ops);
    QFETCH(int, packPos);
    QFETCH(QString, packBuffer);
    QFETCH(QString, bytes);

    PackedWriter m;
    std::vector<std::uint8_t> out;
    m.OpenOut(std::make_unique<MemorySink>(out));
    QVERIFY(m.OutFileNo != 0);
    QCOMPARE(m.PackPos, 0);
    RunOps(m, ops);
    QCOMPARE(m.PackPos, packPos);
    QCOMPARE(QString::fromStdString(m.PackBuffer), packBuffer);

    const OutError error = m.CloseOut();
    QVERIFY2(!error.failed(), error.message.c_str());
    QCOMPARE(m.OutFileNo, 0);
    QCOMPARE(HexText(out), bytes);
}

void TestPackedWriter::failedWriteStopsTheOutput()
{
    PackedWriter m;
    std::vector<std::uint8_t> out;
    // The sink takes six bytes. Five are used, so the next group of three would make eight and
    // fails as a whole.
    m.OpenOut(std::make_unique<MemorySink>(out, 6));
    RunOps(m, "b00 b00 b05 b0A b14 w001");
    QCOMPARE(out.size(), std::size_t { 5 });

    RunOps(m, "w184 w94A"); // the group does not fit
    // The failure also takes back the five bytes that had been accepted.
    QVERIFY(out.empty());
    RunOps(m, "b77"); // would fit, but the output has failed
    QVERIFY(out.empty());

    const OutError error = m.CloseOut();
    // The write calls return nothing, so the error is kept until CloseOut hands it over.
    QCOMPARE(error.code, ENOSPC);
    QVERIFY(error.message.find(std::strerror(ENOSPC)) != std::string::npos);
    QVERIFY(out.empty()); // no end mark either
    QCOMPARE(m.OutFileNo, 0);
}

void TestPackedWriter::nothingOpenDoesNothing()
{
    PackedWriter m;
    RunOps(m, "w001 w184 b12");
    QCOMPARE(m.PackPos, 0);
    // With no output open, not even the swallowed first word is counted.
    QCOMPARE(QString::fromStdString(m.PackBuffer), QString("000000"));
    QCOMPARE(m.CloseOut().code, EBADF);
    m.CloseOutOnUnload();
    QCOMPARE(m.OutFileNo, 0);
}

// Each writer holds its own output: handle 1 while open, whatever other writers do.
void TestPackedWriter::eachWriterKeepsItsOwnOutput()
{
    PackedWriter a, b, c;
    std::vector<std::uint8_t> outA, outB, outC;
    a.OpenOut(std::make_unique<MemorySink>(outA));
    b.OpenOut(std::make_unique<MemorySink>(outB));
    QCOMPARE(a.OutFileNo, 1);
    QCOMPARE(b.OutFileNo, 1);
    // Leaves 184 held in b while a closes and c opens; b must still end with 18 40 FF.
    RunOps(b, "w001 w184");

    QVERIFY(!a.CloseOut().failed());
    QCOMPARE(a.OutFileNo, 0);
    QCOMPARE(b.OutFileNo, 1);
    c.OpenOut(std::make_unique<MemorySink>(outC));
    QCOMPARE(c.OutFileNo, 1);

    RunOps(c, "w001 w2AB");
    QVERIFY(!b.CloseOut().failed());
    QVERIFY(!c.CloseOut().failed());
    QCOMPARE(HexText(outB), QString("18 40 FF"));
    QCOMPARE(HexText(outC), QString("2A B0 FF"));
}

void TestPackedWriter::reopeningDropsTheUnfinishedOutput()
{
    PackedWriter m;
    std::vector<std::uint8_t> first, second;
    m.OpenOut(std::make_unique<MemorySink>(first));
    RunOps(m, "b01 b02 w001 w184");
    m.OpenOut(std::make_unique<MemorySink>(second));
    QVERIFY(first.empty());
    QCOMPARE(m.OutFileNo, 1);
    QCOMPARE(m.PackPos, 0);
    // 001 is swallowed again, as after any opening. Had the held 184 survived, 2AB would have been
    // paired with it instead of giving 2A B0 FF.
    RunOps(m, "w001 w2AB");
    QVERIFY(!m.CloseOut().failed());
    QCOMPARE(HexText(second), QString("2A B0 FF"));
}

void TestPackedWriter::unloadDropsTheUnfinishedOutput()
{
    PackedWriter m;
    std::vector<std::uint8_t> out;
    m.OpenOut(std::make_unique<MemorySink>(out));
    RunOps(m, "b01 w001 w184 w94A");
    // Shows that bytes had reached the sink, so the empty result below is the work of the unload.
    QVERIFY(!out.empty());
    m.CloseOutOnUnload();
    QCOMPARE(m.OutFileNo, 0);
    QVERIFY(out.empty());
    // After an unload the writer counts as closed, and CloseOut answers as if nothing had been
    // opened.
    QCOMPARE(m.CloseOut().code, EBADF);
}

QTEST_APPLESS_MAIN(TestPackedWriter)
#include "tst_packed_writer.moc"
