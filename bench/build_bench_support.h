#pragma once

// What the benchmarks of "Build Music Data!" share: the largest song, where the build writes,
// and a stand-in for the user who answers the box.
#include "build/packed_writer.h"
#include "song/cell_codes.h"
#include "song/module1.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QString>
#include <QTimer>

// Every cell of the longest song filled, notes and key-offs by turns.
inline void FillLargestSong(Module1& m)
{
    m.reset();
    m.ExtendSongToCursor(Module1::kMaxSongLength - 1);
    for (std::int32_t step = 0; step < m.SongLength; ++step)
        for (std::int32_t track = 0; track < Module1::kTracks; ++track)
            m.cell(track, step) = (step + track) % 3 == 0
                ? kCellKeyOff
                : EncodeNote((step + track) % 8, step % 7, step % 2);
}

inline QString OutputPath()
{
    return QCoreApplication::applicationDirPath() + "/" + kOutputFileName;
}

// Answers the build's box as soon as its own event loop runs, and keeps its title. Answered
// "after painting", the box is first drawn, buttons and all, as a user sees it before clicking.
class BoxAnswerer : public QObject {
public:
    explicit BoxAnswerer(bool afterPainting = false)
        : m_afterPainting(afterPainting)
    {
    }
    QString lastTitle;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show) {
            lastTitle = box->windowTitle();
            if (m_afterPainting)
                QTimer::singleShot(1, box, [box] { box->button(QMessageBox::Ok)->click(); });
            else
                QMetaObject::invokeMethod(
                    box, [box] { box->done(QMessageBox::Ok); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool m_afterPainting;
};
