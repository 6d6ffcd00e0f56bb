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

QWidget* CreateControl(const ControlSpec& spec, QWidget* parent)
{
    const QString& caption = spec.caption;
    switch (spec.kind) {
    case ControlKind::Label: {
        auto* label = new QLabel(caption, parent);
        label->setAlignment(spec.align | Qt::AlignTop);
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

void BuildControls(QWidget* clientArea, std::span<const ControlSpec> table)
{
    for (const ControlSpec& spec : table) {
        QWidget* parent = clientArea;
        if (!spec.parent.isEmpty())
            parent = ControlNamed<QWidget>(clientArea, spec.parent);
        QWidget* control = CreateControl(spec, parent);
        control->setObjectName(spec.name);
        control->setFont(MakeFont(QString::fromLatin1(spec.font.family), spec.font.points,
            spec.font.bold, spec.font.italic));
        if (spec.textColour.isValid()) {
            QPalette palette = control->palette();
            palette.setColor(QPalette::WindowText, spec.textColour);
            control->setPalette(palette);
        }
        if (spec.rect.width() > 0 && spec.rect.height() > 0) {
            control->setGeometry(spec.rect);
        } else {
            control->adjustSize();
            control->move(spec.rect.topLeft());
        }
    }
}
