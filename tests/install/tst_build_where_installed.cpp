// The classic build where an installed program lives: output.bin goes beside the executable
// when its user may write that folder, and otherwise the build fails with the failure box
// naming output.bin there and the system's reason, leaving the folder as it was. The test
// copies itself into such a folder and runs the copy as an unprivileged user (as root, the
// user "nobody"), which builds once from the menu and prints the box it saw.
#include "../buildmenu/build_menu_fixture.h"

#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

constexpr const char* kBuildOnce = "TOT_BUILD_ONCE";

// The copy's part: one build of a small song, then the box's title and text on stdout.
int BuildOnceAndPrintTheBox(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Form1 form;
    SetSong(form, 4, "0:0:49 0:3:40 2:0:129");
    const BoxSeen seen = BuildFromMenu(form);
    const QString report = seen.title + "\n" + QString(seen.text).replace("\r\n", "\n") + "\n";
    std::fputs(report.toUtf8().constData(), stdout);
    return seen.boxes == 1 ? 0 : 1;
}

} // namespace

class TestBuildWhereInstalled : public QObject {
    Q_OBJECT

private slots:
    void buildBesideTheExecutable_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QString>("box"); // "{dir}" stands for the executable's folder
        QTest::newRow("a folder its user cannot write, as /usr/bin")
            << false
            << "Build failed\nThe music file could not be written.\nCannot create "
               "\"{dir}/output.bin\": Permission denied\n";
        QTest::newRow("a folder its user owns")
            << true
            << "YAY!\nGreat!\nYour music file has been successfully compiled :D!\nBuild "
               "Filename: output.bin\n";
    }

    void buildBesideTheExecutable()
    {
        QFETCH(bool, writable);
        QFETCH(QString, box);
        const bool root = ::geteuid() == 0;
        QTemporaryDir base;
        QVERIFY(QFile::setPermissions(base.path(),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup));
        const QString home = base.filePath("home");
        const QString folder = base.filePath("bin");
        QVERIFY(QDir().mkpath(home + "/runtime"));
        QVERIFY(QDir().mkpath(folder));
        const QString copy = folder + "/tarnvel-ombrix-tracker";
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));

        QProcess chown;
        if (root) {
            QStringList owned { home };
            if (writable)
                owned << folder;
            chown.start("chown", QStringList { "-R", "nobody:nogroup" } + owned);
            QVERIFY(chown.waitForFinished() && chown.exitCode() == 0);
        } else if (!writable) {
            QVERIFY(QFile::setPermissions(
                folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
        }

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kBuildOnce, "1");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", home);
        env.insert("XDG_RUNTIME_DIR", home + "/runtime");
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(home);
        if (root)
            process.start(
                "setpriv", { "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--", copy });
        else
            process.start(copy, QStringList {});
        QVERIFY(process.waitForFinished(60000));
        QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
        QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()),
            QString(box).replace("{dir}", folder));

        QStringList expected { "tarnvel-ombrix-tracker" };
        if (writable)
            expected.prepend("output.bin");
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            expected);
        if (writable) {
            QFile output(folder + "/output.bin");
            QVERIFY(output.open(QIODevice::ReadOnly));
            QCOMPARE(output.readAll().toHex(' ').toUpper(),
                QByteArray("00 00 05 0A 14 18 4A 94 40 00 FF"));
        }
        // So that the temporary folder can go, whoever runs the test.
        QVERIFY(
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
};

int main(int argc, char* argv[])
{
    if (std::getenv(kBuildOnce))
        return BuildOnceAndPrintTheBox(argc, argv);
    QCoreApplication app(argc, argv);
    TestBuildWhereInstalled test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_build_where_installed.moc"
