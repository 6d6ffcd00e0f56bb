#pragma once

#include <QFrame>
#include <QImage>

#include <cstdint>
#include <functional>

// Mouse and key events as the program's handlers take them: a 16-bit button mask
// (1 left, 2 right, 4 middle), a 16-bit modifier mask (1 Shift, 2 Ctrl, 4 Alt) and
// single-precision pixel coordinates of the drawing area.
using MouseHandler = std::function<void(std::int16_t, std::int16_t, float, float)>;
using KeyHandler = std::function<void(std::int16_t, std::int16_t)>;

std::int16_t ShiftMask(Qt::KeyboardModifiers modifiers);
std::int16_t ButtonMask(Qt::MouseButtons buttons);
// The program's key code of a Qt key: 37..40 for the arrows, 46 for Delete, 0 otherwise.
std::int16_t KeyCodeOf(int qtKey);

// A picture control that keeps what is drawn on it: all drawing goes into `image`,
// and painting only copies the image to the screen inside the control's border.
class PictureBox : public QFrame {
public:
    explicit PictureBox(QSize drawingArea, QWidget* parent = nullptr);

    QImage image;

    MouseHandler onMouseDown;
    MouseHandler onMouseMove;
    MouseHandler onMouseUp;
    KeyHandler onKeyDown;

    // Shows the image's current state on the screen: repaints the drawing area only, so the
    // border and the controls it overlaps by a pixel row are left as they are.
    void Refresh() { update(contentsRect()); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void sendMouse(const MouseHandler& handler, std::int16_t buttons, QMouseEvent* event);

    bool m_pressOnBorder = false;
};
