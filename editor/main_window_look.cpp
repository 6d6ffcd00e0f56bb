/*
 * Builds the widgets, fonts and keyboard image that give a window the main window's appearance,
 * and finds piano keys by reading pixel colours from such an image. The widget makers set name,
 * geometry, font and colours and return a widget that its Qt parent, when given, owns. Colours are
 * changed by copying the widget's own palette, altering a few roles and setting it back, so the
 * other roles keep their values.
 */
#include "main_window_look.h"

#include "windows/fonts.h"

#include <QLineEdit>
#include <QPainter>

namespace {

// A label with a single black border line, whatever its text colour.
class BorderedLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The label paints first so that the black line covers its own plain frame, which Qt draws
        // in the text colour.
        QLabel::paintEvent(event);
        QPainter painter(this);
        painter.setPen(Qt::black);
        // An outline drawn with a one-pixel pen extends one pixel past the given width and height,
        // so the rectangle is shrunk to keep the right and bottom lines inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

} // namespace

PianoHit PianoHitOnPicture(const QImage& picture, float x, float y, std::int32_t baseOctave)
{
    // The colour value (0x00BBGGRR) of a pixel of the picture in memory, -1 outside it.
    return PianoHitTest(x, y, baseOctave, [&picture](std::int32_t px, std::int32_t py) {
        if (!picture.valid(px, py))
            return -1;
        const QRgb c = picture.pixel(px, py);
        // Red goes to the low byte, the reverse of QRgb's order: pure red, 0xFF0000 in QRgb,
        // becomes 0x0000FF.
        return qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16);
    });
}

QFont CaptionFont() { return MakeFont("MS Sans Serif", 8.25, true); }

QFont SmallCourierFont() { return MakeFont("Courier New", 8.25, true); }

QFont GridFont()
{
    QFont font = MakeFont("Courier New", 9.75, true);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

QLabel* SetUpLabel(QLabel* label, const QString& name, const QRect& rect, const QString& text,
    const QFont& font, Qt::Alignment alignment)
{
    label->setText(text);
    label->setObjectName(name);
    label->setGeometry(rect);
    label->setFont(font);
    label->setAlignment(alignment);
    return label;
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QRect& rect, const QString& text,
    const QFont& font, Qt::Alignment alignment)
{
    return SetUpLabel(new QLabel(parent), name, rect, text, font, alignment);
}

void SetTextColour(QWidget* widget, QRgb colour)
{
    QPalette palette = widget->palette();
    // Both roles are set because labels draw their text with WindowText and line edits with Text.
    palette.setColor(QPalette::WindowText, QColor(colour));
    palette.setColor(QPalette::Text, QColor(colour));
    widget->setPalette(palette);
}

QLineEdit* MakeField(QWidget* parent, const QString& name, const QRect& rect, const QString& text)
{
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(name);
    field->setGeometry(rect);
    field->setFont(SmallCourierFont());
    field->setTextMargins(0, 0, 0, 0);
    // Magenta text on the button-face colour.
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, QColor(192, 0, 192));
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    field->setPalette(palette);
    return field;
}

QLabel* MakeNoteDisplay(QWidget* parent, const QRect& rect)
{
    QLabel* label = new BorderedLabel("6G#", parent);
    label->setObjectName("Label4");
    label->setGeometry(rect);
    label->setFont(SmallCourierFont());
    label->setAlignment(Qt::AlignCenter);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setLineWidth(1);
    // Without this the label would not fill its background with the red Window colour set below.
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor(255, 0, 0));
    palette.setColor(QPalette::WindowText, QColor(255, 255, 0));
    label->setPalette(palette);
    return label;
}

QImage KeyboardPicture()
{
    QImage keyboard(":/keyboard.png");
    if (keyboard.isNull()) {
        keyboard = QImage(506, 72, QImage::Format_RGB32);
        keyboard.fill(Qt::white);
    }
    // The loaded picture and the white substitute both leave here in the same pixel format.
    return keyboard.convertToFormat(QImage::Format_RGB32);
}

void SetTextIfDiffers(QLineEdit* field, const std::string& text)
{
    const QString next = QString::fromStdString(text);
    // Setting an equal text would still move the caret and drop the selection and undo history.
    if (field->text() != next)
        field->setText(next); // the caret ends at the end of the new text
}
