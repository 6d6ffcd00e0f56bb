#pragma once

#include <QImage>
#include <QRect>
#include <QScrollBar>

#include <array>

// A scroll bar that repaints on a change of its value only when that change shows: when its
// slider moves by a pixel or more, or the value reaches or leaves either end. Over a range
// of 10000 steps most single steps move the slider by no pixel at all, and painting the bar
// costs more than redrawing the whole grid. What it paints it keeps, for the last looks it
// had (enabled and disabled, say), and shows again without the style drawing it anew. It has no
// context menu.
class QuietScrollBar : public QScrollBar {
public:
    explicit QuietScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // What a value change can alter in the picture of the bar.
    struct Movement {
        QRect slider;
        bool atMinimum = false;
        bool atMaximum = false;

        bool operator==(const Movement&) const = default;
    };
    Movement currentMovement() const;

    // Everything the style reads to draw the bar, and the image it is drawn on.
    struct Look {
        QRect rect;
        int state = 0;
        qint64 paletteKey = 0;
        int colourGroup = 0;
        int direction = 0;
        int subControls = 0;
        int activeSubControls = 0;
        int minimum = 0;
        int maximum = 0;
        int sliderPosition = 0;
        int sliderValue = 0;
        int singleStep = 0;
        int pageStep = 0;
        bool upsideDown = false;
        const QStyle* style = nullptr;
        int format = 0;

        bool operator==(const Look&) const = default;
    };
    Look currentLook(QImage::Format format) const;

    struct Kept {
        Look look;
        QImage image;
    };
    std::array<Kept, 3> m_kept;
    std::size_t m_nextKept = 0;
    bool m_drawingToKeep = false;

    Movement m_painted;
    bool m_paintedOnce = false;
};
