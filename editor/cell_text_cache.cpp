/*
 * Draws each cell text once with the font engine and afterwards copies its pixels. draw() gets the
 * text from textOf(), which on the first use of a code paints an image and scans it into runs of
 * opaque pixels. Runs are written straight into an RGB32 target; a text with partly transparent
 * pixels, or another target format, goes through a painter.
 */
#include "cell_text_cache.h"

#include "song/cell_codes.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

const QColor kNoteText(0, 0, 192);
const QColor kKeyOffText(180, 30, 0);

} // namespace

CellTextCache::CellTextCache(const QFont& font)
    : m_font(font)
{
    const QFontMetrics metrics(m_font);
    m_ascent = metrics.ascent();
    m_size = QSize(metrics.horizontalAdvance("MMMM") + 4, metrics.height() + 2);
}

const CellTextCache::Text& CellTextCache::textOf(std::int32_t code)
{
    auto found = m_texts.find(code);
    if (found != m_texts.end())
        return found->second;
    Text text;
    text.image = QImage(m_size, QImage::Format_ARGB32_Premultiplied);
    text.image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels are read below.
        QPainter painter(&text.image);
        painter.setFont(m_font);
        const bool keyOff = code == kCellKeyOff;
        painter.setPen(keyOff ? kKeyOffText : kNoteText);
        // The point is the left end of the baseline, so the ascent puts the glyph tops inside the
        // image.
        painter.drawText(QPoint(0, m_ascent),
            keyOff ? QStringLiteral(" X ") : QString::fromStdString(NoteText(code)));
    }
    for (int y = 0; y < text.image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(text.image.constScanLine(y));
        // x moves only in the body: clear, blue, blue, clear gives one run with start 1 and length
        // 2.
        for (int x = 0; x < text.image.width();) {
            const int alpha = qAlpha(line[x]);
            if (alpha != 0 && alpha != 255)
                text.blended = true;
            if (alpha != 255) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < text.image.width() && line[x] == line[start])
                ++x;
            text.runs.push_back({ static_cast<std::int16_t>(start), static_cast<std::int16_t>(y),
                x - start, line[start] });
            text.bounds |= QRect(start, y, x - start, 1);
        }
    }
    // An unordered_map keeps its elements in place when it grows, so references returned earlier
    // stay valid.
    return m_texts.emplace(code, std::move(text)).first->second;
}

void CellTextCache::draw(QImage& target, int x, int y, std::int32_t code)
{
    const Text& text = textOf(code);
    if (text.blended || target.format() != QImage::Format_RGB32) {
        QPainter painter(&target);
        painter.drawImage(QPoint(x, y), text.image);
        return;
    }
    // An opaque premultiplied pixel is the RGB32 pixel of the same colour.
    uchar* const bits = target.bits();
    const qsizetype stride = target.bytesPerLine();
    // When all opaque pixels fit, the runs need no clipping; otherwise the loop below clips each
    // one.
    if (target.rect().contains(text.bounds.translated(x, y))) {
        for (const Run& run : text.runs) {
            auto* out = reinterpret_cast<QRgb*>(bits + (y + run.y) * stride) + x + run.x;
            for (std::int32_t k = 0; k < run.length; ++k)
                out[k] = run.pixel;
        }
        return;
    }
    const int width = target.width();
    const int height = target.height();
    for (const Run& run : text.runs) {
        const int ty = y + run.y;
        if (ty < 0 || ty >= height)
            continue;
        auto* out = reinterpret_cast<QRgb*>(bits + ty * stride);
        // With x -3, a run at 1 of length 5 covers -2 to 2; right is 3, and columns 0 to 2 are
        // written.
        const int right = std::min(x + run.x + run.length, width);
        for (int tx = std::max(x + run.x, 0); tx < right; ++tx)
            out[tx] = run.pixel;
    }
}
