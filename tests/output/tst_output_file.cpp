// The output-file module on real files: names in messages, the temporary file's name, links,
// and reading refused with the file and the reason.
#include "output/output_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>

// Qt Test runs these slots in the order declared, and a slot with a _data twin once for each row
// the twin adds.
class TestOutputFile : public QObject {
    Q_OBJECT

private slots:
    void quotesNames_data();
    void quotesNames();
    void temporaryNameFitsTheLimit_data();
    void temporaryNameFitsTheLimit();
    void writesIntoADeviceInPlace();
    void readRefusals_data();
    void readRefusals();
};

namespace {

// The length is counted up to the first zero byte, which is left out, so text cannot carry a zero
// byte itself.
std::vector<std::uint8_t> Bytes(const char* text)
{
    return { text, text + std::char_traits<char>::length(text) };
}

// Hidden entries are needed to see a leftover temporary file, whose name starts with a dot, and
// System to see a link that leads nowhere, such as the loop in readRefusals.
QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

void TestOutputFile::quotesNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("quoted");
    QTest::addColumn<bool>("shownBare"); // ShownName leaves it as it is
    QTest::newRow("plain") << QByteArray("song.vgm") << QByteArray("\"song.vgm\"") << true;
    QTest::newRow("UTF-8 kept") << QByteArray("chanson \xC3\xA9t\xC3\xA9.vgm")
                                << QByteArray("\"chanson \xC3\xA9t\xC3\xA9.vgm\"") << true;
    QTest::newRow("line break") << QByteArray("a\nb") << QByteArray("\"a\\nb\"") << false;
    QTest::newRow("tab and carriage return")
        << QByteArray("a\tb\r") << QByteArray("\"a\\tb\\r\"") << false;
    // The raw name is say "hi\" and each quote and backslash in it gains a backslash, so its last
    // two characters become four.
    QTest::newRow("quote and backslash")
        << QByteArray("say \"hi\\\"") << QByteArray("\"say \\\"hi\\\\\\\"\"") << false;
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the d
    // of dir would join \xFF.
    QTest::newRow("byte that is not UTF-8") << QByteArray("x\xFF"
                                                          "dir")
                                            << QByteArray("\"x\\xFFdir\"") << false;
    QTest::newRow("cut UTF-8 sequence") << QByteArray("\xC3") << QByteArray("\"\\xC3\"") << false;
    // These two bytes would decode to 0x2F, the slash, which UTF-8 allows only as one byte, so
    // both are escaped.
    QTest::newRow("overlong slash")
        << QByteArray("\xC0\xAF") << QByteArray("\"\\xC0\\xAF\"") << false;
    QTest::newRow("escape and delete")
        << QByteArray("\x1B\x7F") << QByteArray("\"\\x1B\\x7F\"") << false;
}

void TestOutputFile::quotesNames()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, quoted);
    QFETCH(bool, shownBare);
    const std::string_view text(name.constData(), static_cast<std::size_t>(name.size()));
    QCOMPARE(QByteArray::fromStdString(QuotedName(text)), quoted);
    QCOMPARE(QByteArray::fromStdString(ShownName(text)), shownBare ? name : quoted);
    const OutError error = OutError::Make("write", text, ENOSPC);
    QCOMPARE(QByteArray::fromStdString(error.message),
        "Cannot write " + quoted + ": No space left on device");
    QVERIFY(error.message.find('\n') == std::string::npos);
    QCOMPARE(error.path, std::string(text));
}

void TestOutputFile::temporaryNameFitsTheLimit_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("255 bytes") << QByteArray(255, 'n');
    // A leading dot and an ending shaped like the .tmp-Held01 in tst_tool_writes.cpp give 1 + 244
    // + 11 = 256 bytes, one over the limit, so this name must be shortened too.
    QTest::newRow("244 bytes") << QByteArray(244, 'n');
    // Cut below the limit, the temporary name must not end inside a character.
    QTest::newRow("two-byte characters") << QByteArray(254, 'x').replace("xx", "\xC3\xA9");
}

// A streaming write holds its temporary file open beside the target: its name must be within
// 255 bytes, hidden, and must vanish once committed.
void TestOutputFile::temporaryNameFitsTheLimit()
{
    QFETCH(QByteArray, name);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string path = dir.path().toStdString() + "/" + name.toStdString();
    OutputFile file(path);
    QVERIFY2(file.open(), file.error().message.c_str());
    const std::string temporary = file.temporaryPath();
    const std::string base = temporary.substr(temporary.rfind('/') + 1);
    QVERIFY(base.size() <= 255);
    QVERIFY(base.starts_with("."));
    // fromUtf8 turns a broken sequence into U+FFFD, which converts back to other bytes, so the two
    // sides differ if the name was cut inside a character.
    QVERIFY(QString::fromUtf8(base.c_str()).toUtf8() == QByteArray::fromStdString(base));
    QVERIFY(file.write(Bytes("new bytes")));
    QVERIFY(file.commit());
    QCOMPARE(Entries(dir.path()).size(), 1);
    QFile written(QString::fromStdString(path));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("new bytes"));
}

void TestOutputFile::writesIntoADeviceInPlace()
{
    const OutError error = WriteFileAtomically("/dev/null", Bytes("gone"));
    QVERIFY2(!error.failed(), error.message.c_str());
    struct stat info { };
    QCOMPARE(::stat("/dev/null", &info), 0);
    // Replacing by rename would have left a regular file here, so a character device shows that
    // the bytes went into the device itself.
    QVERIFY(S_ISCHR(info.st_mode));
}

void TestOutputFile::readRefusals_data()
{
    QTest::addColumn<QString>("make"); // what stands at the path
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "nothing" << ENOENT << "No such file or directory";
    QTest::newRow("folder") << "folder" << EISDIR << "Is a directory";
    // The reason names the limit of 16 that readRefusals passes, so the two must change together.
    QTest::newRow("longer than the most") << "long file" << EFBIG << "longer than 16 bytes";
    QTest::newRow("link loop") << "loop" << ELOOP << "Too many levels of symbolic links";
}

void TestOutputFile::readRefusals()
{
    QFETCH(QString, make);
    QFETCH(int, code);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The line break in the name makes the message check below cover the quoting as well.
    const QString path = dir.filePath("in\nput");
    if (make == "folder")
        QVERIFY(QDir(dir.path()).mkdir("in\nput"));
    if (make == "long file")
        QVERIFY(
            !WriteFileAtomically(path.toStdString(), std::vector<std::uint8_t>(17, 1)).failed());
    // A link that names itself as its target can never be resolved, so opening it fails with
    // ELOOP.
    if (make == "loop")
        QVERIFY(QFile::link(path, path));
    // Taken after the set-up, so that the last check sees only what the refused read changed.
    const QStringList before = Entries(dir.path());

    const ReadResult read = ReadWholeFile(path.toStdString(), 16);
    QVERIFY(!read.ok);
    QVERIFY(read.bytes.empty());
    QCOMPARE(read.error.code, code);
    QCOMPARE(QString::fromStdString(read.error.reason), reason);
    const QString quoted = QString::fromStdString(QuotedName(path.toStdString()));
    QCOMPARE(QString::fromStdString(read.error.message), "Cannot read " + quoted + ": " + reason);
    QCOMPARE(Entries(dir.path()), before);
}

QTEST_APPLESS_MAIN(TestOutputFile)
#include "tst_output_file.moc"
