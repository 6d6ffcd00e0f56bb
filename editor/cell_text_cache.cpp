#include "cell_text_cache.h"

#include "song/cell_codes.h"

#include <QFontMetrics>
#include <QPainter>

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

const QImage& CellTextCache::imageOf(std::int32_t code)
{
    auto found = m_images.find(code);
    if (found != m_images.end())
        return found->second;
    QImage image(m_size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(m_font);
    const bool keyOff = code == kCellKeyOff;
    painter.setPen(keyOff ? kKeyOffText : kNoteText);
    painter.drawText(QPoint(0, m_ascent),
        keyOff ? QStringLiteral(" X ") : QString::fromStdString(NoteText(code)));
    painter.end();
    return m_images.emplace(code, std::move(image)).first->second;
}

void CellTextCache::draw(QPainter& painter, int x, int y, std::int32_t code)
{
    painter.drawImage(QPoint(x, y), imageOf(code));
}
