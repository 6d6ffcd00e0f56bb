#include "quiet_scroll_bar.h"

#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

QuietScrollBar::QuietScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent)
{
    // The program's scroll bars have no menu of their own ("Scroll here", "Left edge", ...).
    setContextMenuPolicy(Qt::NoContextMenu);
}

QuietScrollBar::Movement QuietScrollBar::currentMovement() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return { style()->subControlRect(
                 QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
        value() == minimum(), value() == maximum() };
}

QuietScrollBar::Look QuietScrollBar::currentLook(QImage::Format format) const
{
    QStyleOptionSlider o;
    initStyleOption(&o);
    return { o.rect, static_cast<int>(o.state), o.palette.cacheKey(),
        static_cast<int>(o.palette.currentColorGroup()), static_cast<int>(o.direction),
        static_cast<int>(o.subControls), static_cast<int>(o.activeSubControls), o.minimum,
        o.maximum, o.sliderPosition, o.sliderValue, o.singleStep, o.pageStep, o.upsideDown, style(),
        static_cast<int>(format) };
}

void QuietScrollBar::sliderChange(SliderChange change)
{
    if (change == SliderValueChange && m_paintedOnce && currentMovement() == m_painted)
        return;
    QScrollBar::sliderChange(change);
}

void QuietScrollBar::paintEvent(QPaintEvent* event)
{
    if (m_drawingToKeep) {
        QScrollBar::paintEvent(event);
        return;
    }
    m_painted = currentMovement();
    m_paintedOnce = true;

    QPainter painter(this);
    const QPaintDevice* device
        = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image || device->devicePixelRatio() != 1.0) {
        painter.end();
        QScrollBar::paintEvent(event);
        return;
    }
    const Look look = currentLook(static_cast<const QImage*>(device)->format());
    const Kept* kept = nullptr;
    for (const Kept& k : m_kept)
        if (!k.image.isNull() && k.look == look)
            kept = &k;
    if (!kept) {
        // Drawn once on its background, as the window's painting would draw it.
        Kept& slot = m_kept[m_nextKept];
        m_nextKept = (m_nextKept + 1) % m_kept.size();
        slot.look = look;
        slot.image = QImage(size(), static_cast<const QImage*>(device)->format());
        // render() runs a paint of its own on the image; Qt takes that for a repaint nested in
        // this one and warns ("Recursive repaint detected"), though it paints only the image.
        // The bar counts as outside its paint event for it, and inside again after.
        m_drawingToKeep = true;
        setAttribute(Qt::WA_WState_InPaintEvent, false);
        render(&slot.image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        setAttribute(Qt::WA_WState_InPaintEvent, true);
        m_drawingToKeep = false;
        kept = &slot;
    }
    painter.drawImage(event->rect().topLeft(), kept->image, event->rect());
}
