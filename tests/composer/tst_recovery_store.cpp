// Recovery copies: one per running program, written whole, removed on a clean close; a copy
// whose program ended without one is claimed by exactly one later program.
#include "../test_files.h"

#include "composer/recovery_store.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

class TestRecoveryStore : public QObject {
    Q_OBJECT

private slots:
    void copyIsWrittenAndRemovedOnCleanClose();
    void runningProgramsKeepTheirCopies();
    void copyOfAKilledProgramIsClaimedOnce();
};

void TestRecoveryStore::copyIsWrittenAndRemovedOnCleanClose()
{
    QTemporaryDir dir;
    RecoveryStore store(dir.filePath("deep/recovery").toStdString());
    QVERIFY(!store.open().failed());
    QVERIFY(!store.writeCopy("song one\n", "/songs/a.ombrix").failed());
    QVERIFY(!store.writeCopy("song two\n", "/songs/a.ombrix").failed());
    QCOMPARE(ReadFile(QString::fromStdString(store.copyPath())), QByteArray("song two\n"));
    store.close();
    QCOMPARE(QDir(dir.filePath("deep/recovery")).entryList(QDir::Files), QStringList());
}

void TestRecoveryStore::runningProgramsKeepTheirCopies()
{
    QTemporaryDir dir;
    RecoveryStore first(dir.path().toStdString());
    RecoveryStore second(dir.path().toStdString());
    QVERIFY(!first.open().failed());
    QVERIFY(!second.open().failed());
    QVERIFY(!first.writeCopy("first\n", "").failed());
    QVERIFY(second.claimOrphans().empty()); // the first still runs
    QVERIFY(!second.writeCopy("second\n", "").failed());
    QVERIFY(first.claimOrphans().empty());
}

void TestRecoveryStore::copyOfAKilledProgramIsClaimedOnce()
{
    QTemporaryDir dir;
    // A child process writes its copy and is killed without closing its store.
    const pid_t child = ::fork();
    if (child == 0) {
        RecoveryStore store(dir.path().toStdString());
        if (store.open().failed() || store.writeCopy("the song\n", "/songs/b.ombrix").failed())
            ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    QVERIFY(child > 0);
    QTRY_COMPARE(QDir(dir.path()).entryList({ "*.ombrix" }, QDir::Files).size(), 1);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);

    RecoveryStore taker(dir.path().toStdString());
    RecoveryStore other(dir.path().toStdString());
    QVERIFY(!taker.open().failed());
    QVERIFY(!other.open().failed());
    const std::vector<RecoveryStore::Orphan> orphans = taker.claimOrphans();
    QCOMPARE(orphans.size(), std::size_t(1));
    QCOMPARE(orphans[0].song, std::string("the song\n"));
    QCOMPARE(orphans[0].origin, std::string("/songs/b.ombrix"));
    QVERIFY(other.claimOrphans().empty()); // claimed: not offered twice at once

    taker.release(orphans[0]); // "Not now": offered again later
    const std::vector<RecoveryStore::Orphan> again = other.claimOrphans();
    QCOMPARE(again.size(), std::size_t(1));
    other.discard(again[0]);
    QVERIFY(taker.claimOrphans().empty());
    QCOMPARE(QDir(dir.path()).entryList({ "*.ombrix" }, QDir::Files), QStringList());
}

QTEST_APPLESS_MAIN(TestRecoveryStore)
#include "tst_recovery_store.moc"
