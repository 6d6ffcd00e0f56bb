/*
 * Polls every 25 ms until a frame shows, 20 times by default, then moves the window anyway.
 */
#include "window_placement.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

void PlaceFrameAtTopLeft(QWidget* window, int triesLeft)
{
    if (window->frameGeometry().topLeft() != window->geometry().topLeft() || triesLeft == 0) {
        window->move(0, 0);
        return;
    }
    // Deleting the window cancels the pending call.
    QTimer::singleShot(
        25, window, [window, triesLeft] { PlaceFrameAtTopLeft(window, triesLeft - 1); });
}
