#pragma once

#include <QRect>
#include <QScrollBar>

// A scroll bar that repaints on a change of its value only when that change shows: when its
// slider moves by a pixel or more, or the value reaches or leaves either end. Over a range
// of 10000 steps most single steps move the slider by no pixel at all, and painting the bar
// costs more than redrawing the whole grid.
class QuietScrollBar : public QScrollBar {
public:
    explicit QuietScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // What a value change can alter in the picture of the bar.
    struct Look {
        QRect slider;
        bool atMinimum = false;
        bool atMaximum = false;

        bool operator==(const Look&) const = default;
    };
    Look currentLook() const;

    Look m_painted;
    bool m_paintedOnce = false;
};
