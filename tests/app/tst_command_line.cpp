// The window program's command line read as words: which start, text or refusal each gives.
#include "app/command_line.h"

#include <QTemporaryDir>
#include <QTest>

#include <fstream>

namespace {

// Converts to UTF-8 std::string words and keeps empty ones, which the row with an empty file name
// depends on.
std::vector<std::string> Words(const QStringList& list)
{
    std::vector<std::string> out;
    for (const QString& w : list)
        out.push_back(w.toStdString());
    return out;
}

} // namespace

// Lets QtTest hold the enum in its data table for addColumn and QFETCH; it has to stand at global
// scope.
Q_DECLARE_METATYPE(CommandLine::Action)

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this first and then runs parses() once per row, so the values of a row must
    // follow the order and types of these columns.
    void parses_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandLine::Action>("action");
        QTest::addColumn<bool>("composer");
        QTest::addColumn<QString>("songFile");
        QTest::addColumn<QString>("message"); // a part of the refusal's line

        using A = CommandLine::Action;
        QTest::newRow("nothing: classic") << QStringList {} << A::Start << false << ""
                                          << "";
        QTest::newRow("--composer") << QStringList { "--composer" } << A::Start << true << ""
                                    << "";
        QTest::newRow("a song file implies composer")
            << QStringList { "song.ombrix" } << A::Start << true << "song.ombrix"
            << "";
        QTest::newRow("--composer and a song file, either order")
            << QStringList { "a.ombrix", "--composer" } << A::Start << true << "a.ombrix"
            << "";
        QTest::newRow("any extension is a song file's name")
            << QStringList { "notes.txt" } << A::Start << true << "notes.txt"
            << "";
        QTest::newRow("a single dash is a file's name")
            << QStringList { "-" } << A::Start << true << "-"
            << "";
        // The -- itself is dropped and the next word becomes a file name; composer mode is on
        // because a song file implies it, not because of the word's spelling.
        QTest::newRow("-- ends the options")
            << QStringList { "--", "--composer" } << A::Start << true << "--composer"
            << "";
        QTest::newRow("Qt's own option after -- is a file")
            << QStringList { "--", "-reverse" } << A::Start << true << "-reverse"
            << "";
        QTest::newRow("--help") << QStringList { "--help" } << A::Help << false << ""
                                << "";
        QTest::newRow("-h") << QStringList { "-h" } << A::Help << false << ""
                            << "";
        // The result stays Help although an unknown long option by itself gives Wrong.
        QTest::newRow("--help wins over what follows")
            << QStringList { "--help", "--bogus" } << A::Help << false << ""
            << "";
        QTest::newRow("--version") << QStringList { "--version" } << A::Version << false << ""
                                   << "";
        QTest::newRow("unknown long option")
            << QStringList { "--compose" } << A::Wrong << false << ""
            << "tarnvel-ombrix-tracker: unknown option \"--compose\" (try --help)";
        // The refusal names the first word; the second one alone would count as a song file's
        // name, as notes.txt does above.
        QTest::newRow("Qt's own option is refused")
            << QStringList { "-platform", "offscreen" } << A::Wrong << false << ""
            << "unknown option \"-platform\"";
        QTest::newRow("two song files")
            << QStringList { "a.ombrix", "b.ombrix" } << A::Wrong << false << ""
            << "one song file at most, not also \"b.ombrix\"";
        // An empty word differs from no word at all, which starts the classic mode in the first
        // row.
        QTest::newRow("an empty file name") << QStringList { "" } << A::Wrong << false << ""
                                            << "the song file's name is empty";
        // The expected text holds a backslash and an n, two characters, where the argument has a
        // real line break.
        QTest::newRow("a line break in an option stays one line")
            << QStringList { "--a\nb" } << A::Wrong << false << ""
            << "unknown option \"--a\\nb\"";
    }

    void parses()
    {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLine::Action, action);
        QFETCH(bool, composer);
        QFETCH(QString, songFile);
        QFETCH(QString, message);

        // The rows name files that need not exist: this call judges the words alone, while
        // checksTheSongFile() goes through ReadCommandLine for the disk.
        const CommandLine c = ParseCommandLine(Words(arguments));
        QCOMPARE(c.action, action);
        QCOMPARE(c.options.composer, composer);
        QCOMPARE(QString::fromStdString(c.options.songFile), songFile);
        // A substring match, so a row may give just the telling part of the line; an empty
        // expectation matches every text.
        QVERIFY2(QString::fromStdString(c.message).contains(message), c.message.c_str());
        QVERIFY(c.message.find('\n') == std::string::npos);
    }

    // The file's readability is checked before a window: missing, a folder, a device.
    void checksTheSongFile_data()
    {
        QTest::addColumn<QString>("name"); // in a fresh folder; "{dir}" is the folder itself
        QTest::addColumn<QString>("reason"); // empty: accepted

        QTest::newRow("a readable file") << "song.ombrix"
                                         << "";
        QTest::newRow("missing") << "missing.ombrix"
                                 << "No such file or directory";
        QTest::newRow("a folder") << "{dir}"
                                  << "is a folder, not a song file";
        QTest::newRow("a device") << "/dev/null"
                                  << "is not a regular file";
        // The path goes through a regular file, so the system's reason differs from that of a
        // missing name.
        QTest::newRow("inside a file") << "song.ombrix/x"
                                       << "Not a directory";
    }

    void checksTheSongFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // The temporary stream is closed at the end of this statement, so the line is on disk
        // before the check. The row expects Start with no End line in the file, so the song's
        // content is not judged here.
        std::ofstream(dir.filePath("song.ombrix").toStdString()) << "Tarnvel Ombrix Song 1\n";
        // An absolute name such as /dev/null is used as it stands; the others are put inside the
        // fresh folder.
        const QString path = name == "{dir}" ? dir.path()
            : name.startsWith('/')           ? name
                                             : dir.filePath(name);

        const CommandLine c = ReadCommandLine({ path.toStdString() });
        if (reason.isEmpty()) {
            QCOMPARE(c.action, CommandLine::Action::Start);
            QCOMPARE(QString::fromStdString(c.options.songFile), path);
            QVERIFY(c.options.composer);
        } else {
            QCOMPARE(c.action, CommandLine::Action::Wrong);
            // The two-argument arg() fills both places in one pass, so a percent sign in the path
            // cannot be taken for a place marker.
            QCOMPARE(QString::fromStdString(c.message),
                QString("tarnvel-ombrix-tracker: cannot read \"%1\": %2").arg(path, reason));
        }
    }

    void usageNamesEveryOptionAndTheExtension()
    {
        const std::string usage = UsageText();
        // The comma and the trailing spaces matter: a bare "-h" would also be found inside
        // "--help", and a bare "--" inside every long option.
        for (const char* part : { "Usage: tarnvel-ombrix-tracker [--composer] [SONGFILE]",
                 "--composer", "--help", "-h,", "--version", ".ombrix", "--  " })
            QVERIFY2(usage.find(part) != std::string::npos, part);
        // The whole text is compared, version included, so a new version number has to be changed
        // here and in tst_program_start.cpp.
        QCOMPARE(QString::fromStdString(VersionText()), "tarnvel-ombrix-tracker 1.87\n");
    }
};

// Creates a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
