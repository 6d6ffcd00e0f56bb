#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>
#include <Qt>

#include <span>

// The kinds of control the side windows are built from.
enum class ControlKind {
    Label, // QLabel; transparent, text at the top of its box
    TextField, // QLineEdit
    MultiLineText, // QPlainTextEdit
    CheckBox, // QCheckBox, starts cleared
    Frame, // QGroupBox; the controls inside it are placed relative to it
    Button, // QPushButton
    ListBox, // QListWidget
    ComboBox, // editable QComboBox
    Image, // QLabel showing a picture
};

// A font as the program asks for it: family, size in points (mapped to pixels), bold, italic.
struct FontRequest {
    const char* family;
    double points;
    bool bold = false;
    bool italic = false;
};

// The font a control gets when its window names none.
inline constexpr FontRequest kSystemFont { "MS Sans Serif", 8.25 };

// One line of a window's layout table. A width or height of 0 makes the control size itself
// to its content. `parent` names the frame the control stands in; empty for the client area.
// `caption` is a label's, button's, frame's or check box's caption, a field's initial text.
struct ControlRow {
    QString name;
    ControlKind kind;
    QString parent;
    QRect rect;
    QString caption;
    FontRequest font = kSystemFont;
    Qt::Alignment align = Qt::AlignLeft;
    QColor textColour = {}; // invalid: the system's colours
};

// Creates the controls of a table on the client area, in table order (frames before the
// controls they hold), each with its object name, place, size, caption and font.
void BuildControls(QWidget* clientArea, std::span<const ControlRow> table);

// Sets up one of the side windows: it goes when closed, bears its caption and gets the table's
// controls on its client area.
void BuildToolWindow(QWidget* window, const QString& caption, std::span<const ControlRow> table);

// The control of the client area with the given object name; asserts that it exists.
template <typename T> T* ControlNamed(QWidget* clientArea, const QString& name)
{
    T* control = clientArea->findChild<T*>(name);
    Q_ASSERT(control);
    return control;
}
