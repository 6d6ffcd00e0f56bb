#pragma once

#include <QImage>
#include <QLabel>

#include <array>
#include <cstdint>

// The ruler over the grid: a label whose text, 64 characters of digits and blanks that change
// on every scroll, is put together from images of its characters drawn once, and copied to the
// screen as one image. Laying out and drawing 64 glyphs on every step costs more than the
// grid's whole redraw. The pixels are those the label draws itself, checked when the images
// are made; where they could differ (another character, a font whose glyphs reach into their
// neighbours), it draws itself as any label.
class RulerLabel : public QLabel {
public:
    explicit RulerLabel(QWidget* parent = nullptr);

    // Whether the last painting was put together from the characters' images.
    bool paintedFromGlyphs() const { return m_paintedFromGlyphs; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The characters' images over the label's background, one character cell wide each, for
    // the enabled or the disabled label, in the pixel format of the screen's image.
    struct Glyphs {
        qint64 paletteKey = -1;
        QString fontKey;
        QSize size;
        QImage::Format format = QImage::Format_Invalid;
        int advance = 0;
        bool exact = false; // put together, they give what the label draws
        std::uint64_t generation = 0;
        QImage strip; // the ruler's characters side by side
    };
    Glyphs& glyphsFor(QImage::Format format);
    QImage drawnByLabel(const QString& text, QSize size, QImage::Format format) const;
    bool putTogether(const Glyphs& glyphs, const QString& text, QImage& out) const;

    std::array<Glyphs, 2> m_glyphs; // disabled, enabled
    std::uint64_t m_generations = 0;
    QImage m_composed;
    QString m_composedText;
    const Glyphs* m_composedFrom = nullptr;
    std::uint64_t m_composedGeneration = 0;
    bool m_paintedFromGlyphs = false;
};
