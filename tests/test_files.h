#pragma once

// Whole files for the tests' fixtures, as the tests of several subsystems read and write them.

#include <QByteArray>
#include <QFile>
#include <QString>

// The file's bytes; empty when it cannot be read.
inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// `bytes` as the whole file; false when it cannot be opened or written in full.
[[nodiscard]] inline bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

#ifdef TOT_SHARED_PATCHES
// A real patch file of the public collections the build was pointed at (TOT_SHARED_PATCHES).
inline QString SharedPatchFile(const char* name)
{
    return QStringLiteral(TOT_SHARED_PATCHES "/") + QLatin1String(name);
}
#endif
