#pragma once

// Runs the companion tool, ombrix-music, as the tests of several subsystems do: the test
// target defines OMBRIX_MUSIC_PATH and depends on the tool.

#include <QProcess>
#include <QString>
#include <QStringList>

struct ToolRun {
    int status = -1; // the exit status; -1 when the tool crashed or did not finish
    QString out;
    QString err;
};

// In `folder` when one is given, else in the test's own working folder.
inline ToolRun RunOmbrixMusic(const QStringList& arguments, const QString& folder = {})
{
    QProcess process;
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(QStringLiteral(OMBRIX_MUSIC_PATH), arguments);
    if (!process.waitForFinished(60000))
        qWarning("ombrix-music did not finish");
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardOutput()),
        QString::fromUtf8(process.readAllStandardError()) };
}
