#include "windows/form3.h"

#include "windows/control_table.h"
#include "windows/tool_window.h"

#include <QPlainTextEdit>

namespace {

constexpr FontRequest kTableFont { "Courier New", 8.25 };

// The heads end in a line break: the table's first row would follow on the next line.
const ControlRow kForm3Layout[] = {
    { "Text1", ControlKind::MultiLineText, "", { 8, 8, 233, 297 },
        "Word    Track    Key    Delay\n", kTableFont },
    { "Command1", ControlKind::Button, "", { 192, 312, 49, 17 }, "OK" },
};

} // namespace

Form3::Form3(QWidget* parent)
    : QWidget(parent, kToolWindowFlags)
{
    BuildToolWindow(this, "Structured Format", kForm3Layout);
    ControlNamed<QPlainTextEdit>(this, "Text1")->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFixedSize(245, 332);
}
