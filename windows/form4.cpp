/*
 * Builds a window of fixed height with a list of effect rows beside a text pane, and lets one
 * button switch it between two outer widths. Form_Load and Command1_Click pick a width through
 * SetOuterWidth, which stores it, and ApplyOuterWidth takes off the frame to get the client width.
 * event() repeats that last step when the window is shown, moved or given a new native handle, so
 * the size follows from the stored outer width.
 */
#include "windows/form4.h"

#include "windows/control_table.h"
#include "windows/tool_window.h"

#include <QEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr FontRequest kListFont { "Courier New", 8.25 };
constexpr std::int32_t kClientHeight = 343;

const ControlRow kForm4Layout[] = {
    { "List1", ControlKind::ListBox, "", { 0, 0, 313, 312 }, "", kListFont },
    { "Text1", ControlKind::MultiLineText, "", { 316, 0, 249, 345 }, "Text1", kListFont },
    { "Command3", ControlKind::Button, "", { 0, 316, 97, 25 }, "Insert Into Play" },
    { "Command4", ControlKind::Button, "", { 104, 316, 73, 25 }, "Add New F-X" },
    { "Command2", ControlKind::Button, "", { 184, 316, 65, 25 }, "Delete" },
    { "Command1", ControlKind::Button, "", { 256, 316, 57, 25 }, "Edit >>" },
};

// Columns of 5, 8 and 7 characters, the name taking the rest of the row.
const char* const kEffectRows[] = {
    "ID   Type    Track  Name",
    "0    DAC     6      Drum Hard Hit",
    "1    PSG     -      Some Stupid Sequence",
    "2    PATCH   1      Citar",
    "3    PSG     -      White Noise On",
    "4    PSG     -      White Noise Off",
};

const QString kEdit = QStringLiteral("Edit >>");
const QString kClose = QStringLiteral("Close >>");

} // namespace

Form4::Form4(QWidget* parent)
    : QWidget(parent, kToolWindowFlags)
{
    BuildToolWindow(this, "F-X Manager", kForm4Layout);
    auto* list = ControlNamed<QListWidget>(this, "List1");
    for (const char* row : kEffectRows)
        list->addItem(QString::fromLatin1(row));
    auto* pane = ControlNamed<QPlainTextEdit>(this, "Text1");
    pane->setLineWrapMode(QPlainTextEdit::NoWrap);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Command1 = ControlNamed<QPushButton>(this, "Command1");
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    setFixedSize(568, kClientHeight);
    // Comes last because it writes the caption of Command1, and its narrow width replaces the 568
    // set just above.
    Form_Load();
}

void Form4::Form_Load()
{
    SetOuterWidth(kNarrowOuterWidth);
    Command1->setText(kEdit);
}

void Form4::Command1_Click()
{
    // The caption is the state that decides which way a click goes, so a text other than these two
    // makes the click do nothing.
    const QString caption = Command1->text();
    if (caption == kEdit) {
        SetOuterWidth(kWideOuterWidth);
        Command1->setText(kClose);
    } else if (caption == kClose) {
        SetOuterWidth(kNarrowOuterWidth);
        Command1->setText(kEdit);
    }
}

void Form4::SetOuterWidth(std::int32_t width)
{
    m_outerWidth = width;
    ApplyOuterWidth();
}

// The frame's width is known only once the window system has framed the window, so the
// client width is worked out again whenever the frame may have changed.
void Form4::ApplyOuterWidth()
{
    // With a frame of 6 pixels in all, the narrow 319 leaves a client of 313, exactly the width of
    // List1, and the wide 572 leaves 566, enough for Text1, which ends at 316 + 249 = 565.
    const std::int32_t frame = frameGeometry().width() - geometry().width();
    const std::int32_t clientWidth = m_outerWidth - frame;
    if (clientWidth != width())
        setFixedSize(clientWidth, kClientHeight);
}

bool Form4::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::WinIdChange:
        ApplyOuterWidth();
        break;
    default:
        break;
    }
    return handled;
}
