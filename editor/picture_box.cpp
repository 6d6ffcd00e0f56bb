/*
 * Shows a stored image inside a frame and turns Qt's input events into calls of the handlers set
 * on the control. Painting only copies from the image, so a change drawn into it appears after the
 * next repaint. Press, move and release share one flag saying that the current drag began on the
 * border, and such a drag stays silent until its last button is up.
 */
#include "picture_box.h"

#include "banded_painting.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

std::int16_t ShiftMask(Qt::KeyboardModifiers modifiers)
{
    std::int16_t mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= 1;
    if (modifiers & Qt::ControlModifier)
        mask |= 2;
    if (modifiers & Qt::AltModifier)
        mask |= 4;
    return mask;
}

std::int16_t ButtonMask(Qt::MouseButtons buttons)
{
    // Qt's left, right and middle bits are 1, 2 and 4, as the handlers expect.
    return static_cast<std::int16_t>(
        buttons & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton));
}

std::int16_t KeyCodeOf(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Delete:
        return 46;
    default:
        return 0;
    }
}

PictureBox::PictureBox(QSize drawingArea, QWidget* parent)
    : QFrame(parent)
    , image(drawingArea, QImage::Format_RGB32)
{
    image.fill(Qt::white);
    // Qt no longer clears the background before paintEvent, which has to cover the exposed area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    const QRect area = contentsRect();
    if (!area.contains(event->rect()))
        QFrame::paintEvent(event); // the border needs painting too
    const QRect dirty = event->rect() & area;
    QPainter painter(this);
    // The target is in widget coordinates and the source in image coordinates, which differ by the
    // border's width.
    DrawImageInBands(painter, dirty.topLeft(), image, dirty.translated(-area.topLeft()));
}

void PictureBox::sendMouse(const MouseHandler& handler, std::int16_t buttons, QMouseEvent* event)
{
    if (!handler)
        return;
    // With a border of 2, a pointer at (12, 7) is reported as (10, 5). A drag that leaves the
    // drawing area gives negative or too large values, and handlers have to expect them.
    const QPointF p = event->position() - QPointF(contentsRect().topLeft());
    handler(buttons, ShiftMask(event->modifiers()), static_cast<float>(p.x()),
        static_cast<float>(p.y()));
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    // The border is not part of the picture: a press there, and the drag it starts, reach
    // no handler. A further button pressed during a drag is the drag's, wherever it is.
    const bool firstButton = event->buttons() == event->button();
    if (firstButton)
        m_pressOnBorder = !contentsRect().contains(event->position().toPoint());
    if (m_pressOnBorder)
        return;
    sendMouse(onMouseDown, ButtonMask(event->button()), event);
}

void PictureBox::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressOnBorder && event->buttons() != Qt::NoButton)
        return;
    sendMouse(onMouseMove, ButtonMask(event->buttons()), event);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    // The flag is read before it is cleared, so the release that ends a border drag is withheld
    // too.
    const bool fromBorder = m_pressOnBorder;
    if (event->buttons() == Qt::NoButton)
        m_pressOnBorder = false;
    if (fromBorder)
        return;
    sendMouse(onMouseUp, ButtonMask(event->button()), event);
}

void PictureBox::keyPressEvent(QKeyEvent* event)
{
    const std::int16_t code = KeyCodeOf(event->key());
    if (code == 0 || !onKeyDown) {
        // Keys without a code go to the base class, which lets Qt offer them to the parent widget.
        QFrame::keyPressEvent(event);
        return;
    }
    onKeyDown(code, ShiftMask(event->modifiers()));
}
