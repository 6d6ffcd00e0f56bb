/*
 * Composes the label's text by copying ready-made character cells into one image. On each
 * painting, glyphsFor finds or makes the cells for the current look and tests them once against
 * the label's own drawing. If they pass, putTogether builds the text image, which is kept until
 * the text, the size or the cells change. In other cases QLabel paints as usual.
 */
#include "ruler_label.h"

#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cstring>

namespace {

const QString kCharacters = QStringLiteral("0123456789 ");

// Every ordered pair of the ruler's characters side by side: glyphs that reach into a
// neighbour's cell show up as a difference when this is put together from single images.
QString EveryPair()
{
    // Eleven characters make 121 pairs, so the text is 242 characters long.
    QString text;
    for (QChar a : kCharacters)
        for (QChar b : kCharacters)
            text.append(a).append(b);
    return text;
}

} // namespace

RulerLabel::RulerLabel(QWidget* parent)
    : QLabel(parent)
{
}

// The text over the label's background as a plain label draws it.
QImage RulerLabel::drawnByLabel(const QString& text, QSize size, QImage::Format format) const
{
    QImage image(size, format);
    image.fill(palette().color(backgroundRole()));
    QPainter painter(&image);
    painter.setFont(font());
    style()->drawItemText(&painter, QRect(QPoint(0, 0), size),
        QStyle::visualAlignment(layoutDirection(), alignment()), palette(), isEnabled(), text,
        foregroundRole());
    return image;
}

RulerLabel::Glyphs& RulerLabel::glyphsFor(QImage::Format format)
{
    // Enabled and disabled looks have a slot each, so switching between them does not discard the
    // other's cells.
    Glyphs& glyphs = m_glyphs[isEnabled() ? 1 : 0];
    const QString fontKey = font().key();
    if (glyphs.paletteKey == palette().cacheKey() && glyphs.fontKey == fontKey
        && glyphs.size == size() && glyphs.format == format)
        return glyphs;
    glyphs.paletteKey = palette().cacheKey();
    glyphs.fontKey = fontKey;
    glyphs.size = size();
    glyphs.format = format;
    // The slot's address stays the same when its cells are remade, so only this number tells
    // paintEvent that a composed image is out of date.
    glyphs.generation = ++m_generations;
    // Cleared before the tests, so that an early return leaves the slot unusable. The key is
    // already stored, so the refusal is remembered and not worked out again on each painting.
    glyphs.exact = false;
    const int bytesPerPixel = QImage(1, 1, format).depth() / 8;
    glyphs.advance = fontMetrics().horizontalAdvance(kCharacters.front());
    bool fixedPitch = glyphs.advance > 0;
    for (QChar c : kCharacters)
        fixedPitch = fixedPitch && fontMetrics().horizontalAdvance(c) == glyphs.advance;
    // Cell i has to start at i * advance from the label's corner, which centring, a margin, an
    // indent or a frame would upset. putTogether copies four bytes per pixel, so other depths are
    // refused.
    if (!fixedPitch || bytesPerPixel != 4 || alignment() != (Qt::AlignLeft | Qt::AlignTop)
        || margin() != 0 || indent() > 0 || frameWidth() != 0)
        return glyphs;
    glyphs.strip = drawnByLabel(kCharacters,
        QSize(glyphs.advance * static_cast<int>(kCharacters.size()), height()), format);
    const QString pairs = EveryPair();
    const QSize pairsSize(glyphs.advance * static_cast<int>(pairs.size()), height());
    QImage composed(pairsSize, format);
    glyphs.exact = putTogether(glyphs, pairs, composed)
        && composed == drawnByLabel(pairs, pairsSize, format);
    return glyphs;
}

// Copies each character's image into its cell of `out`; false for a character it has none of.
bool RulerLabel::putTogether(const Glyphs& glyphs, const QString& text, QImage& out) const
{
    out.fill(palette().color(backgroundRole()));
    const int advance = glyphs.advance;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype index = kCharacters.indexOf(text[i]);
        if (index < 0)
            return false;
        const int x = advance * static_cast<int>(i);
        // The label's right edge may cut the last cell, and cells wholly beyond it are skipped.
        const int width = std::min(advance, out.width() - x);
        if (width <= 0)
            continue;
        // With an advance of 7, a "3" at i = 4 goes from pixel 21 of the strip to pixel 28 of the
        // row. Both images have the label's height, so the rows match.
        for (int y = 0; y < out.height(); ++y)
            std::memcpy(out.scanLine(y) + x * 4,
                glyphs.strip.constScanLine(y) + advance * static_cast<int>(index) * 4,
                static_cast<std::size_t>(width) * 4);
    }
    return true;
}

void RulerLabel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The image the screen is painted from: the characters' images are made in its format.
    const QPaintDevice* device
        = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    const bool onImage
        = device && device->devType() == QInternal::Image && device->devicePixelRatio() == 1.0;
    const Glyphs* glyphs
        = onImage ? &glyphsFor(static_cast<const QImage*>(device)->format()) : nullptr;
    if (glyphs && glyphs->exact
        && (m_composedFrom != glyphs || m_composedGeneration != glyphs->generation
            || m_composedText != text() || m_composed.size() != size())) {
        m_composed = QImage(size(), glyphs->format);
        // A character without a cell leaves this null, which sends the painting to QLabel.
        m_composedFrom = putTogether(*glyphs, text(), m_composed) ? glyphs : nullptr;
        m_composedGeneration = glyphs->generation;
        m_composedText = text();
    }
    m_paintedFromGlyphs = glyphs && glyphs->exact && m_composedFrom == glyphs;
    if (!m_paintedFromGlyphs) {
        // Qt allows one active painter per widget, so this one ends before QLabel opens its own.
        painter.end();
        QLabel::paintEvent(event);
        return;
    }
    painter.drawImage(event->rect().topLeft(), m_composed, event->rect());
}
