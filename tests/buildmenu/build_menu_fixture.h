#pragma once

// Drives "Build Music Data!" through the real menu action and answers the box it shows.

#include "editor/form1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopeGuard>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <vector>

// What the build showed at its end, seen while the box was up.
struct BoxSeen {
    std::int32_t boxes = 0; // message boxes shown during the build
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons; // the texts of the box's buttons
    bool windowEnabled = false;
    bool pointerRestored = false; // no override cursor left
    QString tempoText; // the Tempo field's text while the box is up
};

inline QString OutputPath() { return QCoreApplication::applicationDirPath() + "/output.bin"; }

// Entries of the program's folder named output.bin or beginning so, and the hidden half-made
// file ".output.bin.tmp-...".
inline QStringList OutputEntries()
{
    return QDir(QCoreApplication::applicationDirPath())
        .entryList(
            { "output.bin*", ".output.bin*" }, QDir::AllEntries | QDir::Hidden | QDir::System);
}

inline QByteArray OutputBytes()
{
    QFile file(OutputPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void RemoveOutput()
{
    const QDir folder(QCoreApplication::applicationDirPath());
    for (const QString& name : OutputEntries()) {
        const QString path = folder.filePath(name);
        if (QFileInfo(path).isDir())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
}

// "2C 01 05": the file's bytes as hex pairs, so a failed comparison reads like a hex dump.
inline QString OutputHex()
{
    QFile file(OutputPath());
    if (!file.open(QIODevice::ReadOnly))
        return "(no file)";
    return QString::fromLatin1(file.readAll().toHex(' ').toUpper());
}

// Runs `choose`, which starts the build, and answers every box the build shows by clicking OK,
// recording the last one. A box without an OK button is closed all the same.
inline BoxSeen AnswerBuildBoxes(Form1& form, const std::function<void()>& choose)
{
    BoxSeen seen;
    QMessageBox* answered = nullptr;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == answered || !box->isVisible())
            return;
        answered = box;
        const auto closeBox = qScopeGuard([box] {
            if (box->isVisible())
                box->reject();
        });
        ++seen.boxes;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons.clear();
        for (QAbstractButton* button : box->buttons())
            seen.buttons << button->text().remove('&');
        seen.windowEnabled = form.isEnabled();
        seen.pointerRestored = QApplication::overrideCursor() == nullptr;
        seen.tempoText = form.Text3->text();
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
    });
    timer.start();
    choose();
    return seen;
}

// Chooses "Build Music Data!" through its menu action.
inline BoxSeen BuildFromMenu(Form1& form)
{
    return AnswerBuildBoxes(form, [&form] { form.mnuBuildMusic->trigger(); });
}

// A song of `length` steps with the cells "step:track:cell ..." (tracks 0..5), all else empty.
inline void SetSong(Form1& form, std::int32_t length, const QString& cells)
{
    form.m.reset();
    form.m.ExtendSongToCursor(length - 1);
    for (const QString& entry : cells.split(' ', Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(':');
        Q_ASSERT(parts.size() == 3);
        form.m.cell(parts[1].toInt(), parts[0].toInt()) = parts[2].toInt();
    }
}

// The bytes of command words packed two to every three bytes, closed by the end mark:
// a lone FF after whole groups, or a last word completed with 0xFF0.
inline QString PackedHex(const std::vector<std::int32_t>& words)
{
    QByteArray bytes;
    for (std::size_t i = 0; i < words.size(); i += 2) {
        const std::int32_t first = words[i];
        const std::int32_t second = i + 1 < words.size() ? words[i + 1] : 0xFF0;
        bytes.append(static_cast<char>(first >> 4));
        bytes.append(static_cast<char>((first & 0xF) << 4 | (second & 0xF)));
        bytes.append(static_cast<char>(second >> 4));
    }
    if (words.size() % 2 == 0)
        bytes.append('\xFF');
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}
