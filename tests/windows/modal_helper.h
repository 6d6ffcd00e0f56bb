#pragma once

#include <QApplication>
#include <QScopeGuard>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs `open` (which shows a modal box and returns when it has closed) and, once the box is
// up as the modal window, `act` on it. A box that `act` leaves open is closed afterwards, also
// when a check in `act` failed, so that `open` returns. A box that never becomes modal is
// closed after a few seconds without `act`. Returns whether `act` ran.
template <typename Box>
bool WhileModal(const std::function<void()>& open, const std::function<void(Box*)>& act)
{
    bool ran = false;
    int ticks = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (ran)
            return;
        auto* box = dynamic_cast<Box*>(QApplication::activeModalWidget());
        if (!box) {
            if (++ticks < 300)
                return;
            timer.stop();
            for (QWidget* window : QApplication::topLevelWidgets())
                if (dynamic_cast<Box*>(window) && window->isVisible())
                    window->close();
            return;
        }
        ran = true;
        timer.stop();
        const auto closeBox = qScopeGuard([box] {
            if (box->isVisible())
                box->close();
        });
        act(box);
    });
    timer.start();
    open();
    return ran;
}
