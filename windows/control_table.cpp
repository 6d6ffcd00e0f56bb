/*
 * Turns layout tables into Qt widgets. BuildToolWindow prepares the window and passes its table to
 * BuildControls, which creates one widget per row and then applies name, font, colour and
 * geometry. Object names tie the steps together: a row finds its parent by name, so names must be
 * unique within a window.
 */
#include "windows/control_table.h"

#include "windows/fonts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

QWidget* CreateControl(const ControlRow& row, QWidget* parent)
{
    const QString& caption = row.caption;
    switch (row.kind) {
    case ControlKind::Label: {
        auto* label = new QLabel(caption, parent);
        label->setAlignment(row.align | Qt::AlignTop);
        return label;
    }
    case ControlKind::TextField:
        return new QLineEdit(caption, parent);
    case ControlKind::MultiLineText: {
        auto* text = new QPlainTextEdit(parent);
        text->setPlainText(caption);
        return text;
    }
    case ControlKind::CheckBox:
        return new QCheckBox(caption, parent);
    case ControlKind::Frame:
        return new QGroupBox(caption, parent);
    case ControlKind::Button:
        return new QPushButton(caption, parent);
    case ControlKind::ListBox:
        return new QListWidget(parent);
    case ControlKind::ComboBox: {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        // Enter in the edit field must not add the typed text to the list.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setEditText(caption);
        return combo;
    }
    case ControlKind::Image:
        return new QLabel(parent);
    }
    return nullptr;
}

} // namespace

void BuildControls(QWidget* clientArea, std::span<const ControlRow> table)
{
    for (const ControlRow& row : table) {
        QWidget* parent = clientArea;
        // The search finds only widgets already created and named, so a frame's row must come
        // before the rows inside it.
        if (!row.parent.isEmpty())
            parent = ControlNamed<QWidget>(clientArea, row.parent);
        QWidget* control = CreateControl(row, parent);
        control->setObjectName(row.name);
        control->setFont(MakeFont(
            QString::fromLatin1(row.font.family), row.font.points, row.font.bold, row.font.italic));
        if (row.textColour.isValid()) {
            QPalette palette = control->palette();
            palette.setColor(QPalette::WindowText, row.textColour);
            control->setPalette(palette);
        }
        // One zero side is enough to size the control to its content; the other side is then
        // ignored. The font must already be set, because the size hint depends on it.
        if (row.rect.width() > 0 && row.rect.height() > 0) {
            control->setGeometry(row.rect);
        } else {
            control->adjustSize();
            control->move(row.rect.topLeft());
        }
    }
}

void BuildToolWindow(QWidget* window, const QString& caption, std::span<const ControlRow> table)
{
    // Closing deletes the window, so it must be allocated with new, and plain pointers to it
    // dangle afterwards.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(caption);
    BuildControls(window, table);
}
