#pragma once

#include "piano_hit_test.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QRect>
#include <QString>

#include <array>
#include <string>

class QLineEdit;
class QWidget;

// The main window's look, for every window that shows the song as the main window does: the
// track colours, the caption and field fonts, the settings fields, the note display and the
// keyboard picture.

// Track colours of tracks 1..6, for the caption pair of each track; more tracks repeat them.
inline constexpr std::array<QRgb, 6> kTrackColours = {
    qRgb(0, 0, 128),
    qRgb(0, 128, 0),
    qRgb(0, 128, 128),
    qRgb(128, 0, 0),
    qRgb(128, 0, 128),
    qRgb(128, 128, 0),
};
inline constexpr QRgb kEffectsCaptionColour = qRgb(192, 64, 0);

QFont CaptionFont(); // MS Sans Serif 8.25 pt bold
QFont SmallCourierFont(); // Courier New 8.25 pt bold: the ruler, fields and note display
// Courier New 9.75 pt bold without antialiasing: cell texts in one colour only.
QFont GridFont();

QLabel* SetUpLabel(QLabel* label, const QString& name, const QRect& rect, const QString& text,
    const QFont& font, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);
QLabel* MakeLabel(QWidget* parent, const QString& name, const QRect& rect, const QString& text,
    const QFont& font, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);
void SetTextColour(QWidget* widget, QRgb colour);
// A settings field: magenta Courier text on the button-face colour.
QLineEdit* MakeField(QWidget* parent, const QString& name, const QRect& rect, const QString& text);
// The note display "Label4": yellow on red in a single black border.
QLabel* MakeNoteDisplay(QWidget* parent, const QRect& rect);
// The keyboard picture, or a white one of its size when the resource is missing.
QImage KeyboardPicture();

// The key of the keyboard picture under (x, y), with its leftmost octave standing for
// `baseOctave`.
PianoHit PianoHitOnPicture(const QImage& picture, float x, float y, std::int32_t baseOctave);

// Sets a field's text only when it differs, so an equal text raises no Change event.
void SetTextIfDiffers(QLineEdit* field, const std::string& text);
