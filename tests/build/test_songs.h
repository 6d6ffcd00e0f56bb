#pragma once

#include "song/module1.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// "2C 01 05": bytes as upper-case hex pairs, so a failed comparison reads like a hex dump.
inline QString HexText(const std::vector<std::uint8_t>& bytes)
{
    QStringList pairs;
    for (const std::uint8_t byte : bytes)
        pairs << QString::asprintf("%02X", byte);
    return pairs.join(' ');
}

// "184 C01": command words as three hex digits each.
inline QString WordText(const std::vector<std::int32_t>& words)
{
    QStringList digits;
    for (const std::int32_t word : words)
        digits << QString::asprintf("%03X", static_cast<unsigned>(word));
    return digits.join(' ');
}

// A song of `length` steps with the cells "step:track:cell ..." (tracks 0..5), all else empty.
inline Module1 SongFromText(std::int32_t length, const QString& cells)
{
    Module1 song;
    song.ExtendSongToCursor(length - 1);
    for (const QString& entry : cells.split(' ', Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(':');
        Q_ASSERT(parts.size() == 3);
        song.cell(parts[1].toInt(), parts[0].toInt()) = parts[2].toInt();
    }
    return song;
}
