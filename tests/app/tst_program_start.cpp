// The window program started as a user starts it: the texts it prints, its refusals and its
// exit status, with and without a display.
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// TRACKER_PATH has to be defined by the build as a string literal with the path of the program
// under test.
const QString kProgram = QStringLiteral(TRACKER_PATH);

// What one run of the program left behind. The status stays -1 unless the program ended by itself,
// so a crash or a timeout cannot be mistaken for an exit code.
struct Run {
    bool finished = false;
    int status = -1;
    QString out;
    QString err;
};

// The environment of a desktop session without any display: no X, no Wayland, no platform.
QProcessEnvironment WithoutDisplay()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removing the names, instead of setting them to empty, makes them truly unset for the
    // program; the rest of the environment is passed on.
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        env.remove(name);
    return env;
}

// Runs the program to its end and collects both output streams. It suits runs that are expected to
// stop by themselves; the tests that keep the window open drive their own QProcess.
Run RunProgram(const QStringList& arguments, const QProcessEnvironment& env, int waitMs = 20000)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(kProgram, arguments);
    Run r;
    // Also false when the program could not be started at all.
    r.finished = process.waitForFinished(waitMs);
    if (!r.finished) {
        // A program that hangs is killed and then waited for, so no running child is left when the
        // QProcess is destroyed.
        process.kill();
        process.waitForFinished();
    } else if (process.exitStatus() == QProcess::NormalExit) {
        // An exit code has a meaning only after a normal exit.
        r.status = process.exitCode();
    }
    r.out = QString::fromUtf8(process.readAllStandardOutput());
    r.err = QString::fromUtf8(process.readAllStandardError());
    return r;
}

} // namespace

class TestProgramStart : public QObject {
    Q_OBJECT

private slots:
    // Printing and refusing need no display: all of these run without one.
    void printsOrRefusesWithoutAWindow_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out"); // the start of standard output
        QTest::addColumn<QString>("err"); // the whole of standard error

        QTest::newRow("--help") << QStringList { "--help" } << 0
                                << "Usage: tarnvel-ombrix-tracker [--composer] [SONGFILE]\n"
                                << "";
        QTest::newRow("--version")
            << QStringList { "--version" } << 0 << "tarnvel-ombrix-tracker 1.87\n"
            << "";
        // The version is printed although another option comes first.
        QTest::newRow("--composer --version")
            << QStringList { "--composer", "--version" } << 0 << "tarnvel-ombrix-tracker 1.87\n"
            << "";
        QTest::newRow("unknown option")
            << QStringList { "--bogus" } << 2 << ""
            << "tarnvel-ombrix-tracker: unknown option \"--bogus\" (try --help)\n";
        // Both files exist, so it is their number that is refused. The "{dir}" in the expected
        // text is replaced just as in the arguments.
        QTest::newRow("two song files")
            << QStringList { "{dir}/a.ombrix", "{dir}/b.ombrix" } << 2 << ""
            << "tarnvel-ombrix-tracker: one song file at most, not also \"{dir}/b.ombrix\" (try "
               "--help)\n";
        QTest::newRow("missing song file")
            << QStringList { "{dir}/missing.ombrix" } << 2 << ""
            << "tarnvel-ombrix-tracker: cannot read \"{dir}/missing.ombrix\": No such file or "
               "directory\n";
        // A line break in a name is written as the companion tool writes it: \n.
        QTest::newRow("a line break in the name")
            << QStringList { "{dir}/a\nb.ombrix" } << 2 << ""
            << "tarnvel-ombrix-tracker: cannot read \"{dir}/a\\nb.ombrix\": No such file or "
               "directory\n";
        QTest::newRow("a folder for a song file")
            << QStringList { "--composer", "{dir}" } << 2 << ""
            << "tarnvel-ombrix-tracker: cannot read \"{dir}\": is a folder, not a song file\n";
        QTest::newRow("a song file cut short")
            << QStringList { "{dir}/a.ombrix" } << 2 << ""
            << "tarnvel-ombrix-tracker: cannot read \"{dir}/a.ombrix\": line 2: the file ends "
               "before its End line (cut short?)\n";
    }

    void printsOrRefusesWithoutAWindow()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QTemporaryDir dir;
        // Each row gets a fresh folder with both files. Every QFile closes at the end of its turn
        // of the loop, so the content is written out before the program starts.
        for (const char* name : { "a.ombrix", "b.ombrix" }) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("Tarnvel Ombrix Song 1\n");
        }
        for (QString& a : arguments)
            a.replace("{dir}", dir.path());

        const Run r = RunProgram(arguments, WithoutDisplay());
        QVERIFY(r.finished);
        // The error text is compared ahead of the status, so a failing row shows what the program
        // said and not just a number.
        QCOMPARE(r.err, QString(err).replace("{dir}", dir.path()));
        QCOMPARE(r.status, status);
        // A successful run is matched by the start of its output, so the help row need not repeat
        // the whole usage text; a refusal must leave standard output empty.
        if (status == 0)
            QVERIFY2(r.out.startsWith(out), qPrintable(r.out));
        else
            QVERIFY2(r.out.isEmpty(), qPrintable(r.out));
    }

    // A song file its user may not read (as root the program runs as the user "nobody").
    void refusesASongFileItsUserCannotRead()
    {
        QTemporaryDir dir;
        // A QTemporaryDir is open to its owner alone. The user "nobody" has to be able to enter
        // it, so that the refusal comes from the file's own permissions.
        QVERIFY(QFile::setPermissions(dir.path(),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                | QFile::ExeOther));
        const QString song = dir.filePath("private.ombrix");
        QFile file(song);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Tarnvel Ombrix Song 1\n");
        file.close();
        // As root the file keeps its owner's read permission, since the program will run as
        // another user. Otherwise the program runs as the owner, so every permission has to go.
        QVERIFY(QFile::setPermissions(
            song, ::geteuid() == 0 ? QFile::ReadOwner : QFile::Permissions {}));

        QProcess process;
        process.setProcessEnvironment(WithoutDisplay());
        // Root may read files whatever their permission bits say, so the program is started
        // through setpriv with user, group and extra groups dropped. setpriv replaces itself with
        // the program, so the output and exit code read below are the program's own.
        if (::geteuid() == 0)
            process.start("setpriv",
                { "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--", kProgram, song });
        else
            process.start(kProgram, { song });
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
            "tarnvel-ombrix-tracker: cannot read \"" + song + "\": Permission denied\n");
        QCOMPARE(process.exitCode(), 2);
        // Gives the owner access again before the folder is cleaned up.
        QVERIFY(QFile::setPermissions(song, QFile::ReadOwner | QFile::WriteOwner));
    }

    // No display to open: one line naming what was tried, and status 1 (not Qt's abort).
    void noDisplayIsOneLine_data()
    {
        QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM; empty: unset
        QTest::addColumn<QString>("display"); // DISPLAY; empty: unset
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("err");

        const QString head = "tarnvel-ombrix-tracker: cannot open the display";
        QTest::newRow("DISPLAY unset")
            << ""
            << "" << QStringList {}
            << head + ": DISPLAY is not set (start the program inside a desktop session)\n";
        QTest::newRow("DISPLAY unset, composer mode")
            << ""
            << "" << QStringList { "--composer" }
            << head + ": DISPLAY is not set (start the program inside a desktop session)\n";
        // Naming the platform explicitly changes nothing in the text: the missing DISPLAY is still
        // the reason given.
        QTest::newRow("xcb asked for, DISPLAY unset")
            << "xcb"
            << "" << QStringList {}
            << head + ": DISPLAY is not set (start the program inside a desktop session)\n";
        // This row relies on no X server listening at display number 4711.
        QTest::newRow("no server at DISPLAY")
            << ""
            << ":4711" << QStringList {} << head + " \":4711\" (DISPLAY)\n";
        // With a platform named that does not exist, the line speaks of QT_QPA_PLATFORM and not of
        // DISPLAY, although DISPLAY is unset here too.
        QTest::newRow("a platform that is not there")
            << "nosuchplatform"
            << "" << QStringList {}
            << head + " of the window system \"nosuchplatform\" (QT_QPA_PLATFORM)\n";
    }

    void noDisplayIsOneLine()
    {
        QFETCH(QString, platform);
        QFETCH(QString, display);
        QFETCH(QStringList, arguments);
        QFETCH(QString, err);
        QProcessEnvironment env = WithoutDisplay();
        // An empty column leaves the variable unset; inserting an empty string would give the
        // program a variable that is set but empty, which is another case.
        if (!platform.isEmpty())
            env.insert("QT_QPA_PLATFORM", platform);
        if (!display.isEmpty())
            env.insert("DISPLAY", display);

        const Run r = RunProgram(arguments, env);
        QVERIFY(r.finished);
        QCOMPARE(r.err, err);
        // Status 1 tells a display that cannot be opened from a refused command line or song file,
        // which gives 2.
        QCOMPARE(r.status, 1);
        QCOMPARE(r.out, QString());
    }

    // Qt's own warnings while the window system starts are held back only until it has
    // started, then shown as always.
    void startUpWarningsStillShow()
    {
        QProcessEnvironment env = WithoutDisplay();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // An unknown style makes Qt print a warning, which serves as the sample message looked for
        // below.
        env.insert("QT_STYLE_OVERRIDE", "nosuchstyle");
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(kProgram, QStringList {});
        // Success here means still running after 1.5 seconds: the wait has to time out.
        QVERIFY(!process.waitForFinished(1500));
        process.terminate();
        // The program has to end within 10 seconds of being asked to; its error output is read
        // after that, so it is complete.
        QVERIFY(process.waitForFinished(10000));
        QVERIFY(process.readAllStandardError().contains(
            "QApplication: invalid style override 'nosuchstyle' passed, ignoring it."));
    }

    // With a display (offscreen here) every start opens the window and keeps running.
    void startsWithADisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("classic") << QStringList {};
        QTest::newRow("--composer") << QStringList { "--composer" };
        QTest::newRow("a song file") << QStringList { "{dir}/song.ombrix" };
        // The name is relative, so this row depends on the working directory set in the test.
        // Without the -- the word would be taken for an option.
        QTest::newRow("a song file named like Qt's option") << QStringList { "--", "-reverse" };
    }

    void startsWithADisplay()
    {
        QFETCH(QStringList, arguments);
        QTemporaryDir dir;
        for (const char* name : { "song.ombrix", "-reverse" }) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // A complete song with one empty step: no step line is needed, but the End line is, or
            // the file would be refused as cut short.
            file.write("Tarnvel Ombrix Song 1\nIntro 0\nBreaks 4\nTempo 5\nLength 1\nView 0\n"
                       "Cursor 0 0\nEnd\n");
        }
        for (QString& a : arguments)
            a.replace("{dir}", dir.path());
        QProcessEnvironment env = WithoutDisplay();
        env.insert("QT_QPA_PLATFORM", "offscreen");

        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(dir.path());
        process.start(kProgram, arguments);
        // Needed because waitForFinished() also returns false for a program that was not started,
        // which would let the next check pass.
        QVERIFY(process.waitForStarted());
        // If the program stops early, its error output becomes the failure message.
        QVERIFY2(!process.waitForFinished(1500), process.readAllStandardError().constData());
        process.terminate();
        QVERIFY(process.waitForFinished(10000));
    }
};

// The test itself opens no window; only the program it starts needs a platform.
QTEST_GUILESS_MAIN(TestProgramStart)
#include "tst_program_start.moc"
