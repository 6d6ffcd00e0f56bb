#include "windows/instrument.h"

#include "windows/control_table.h"
#include "windows/tool_window.h"

#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>

#include <vector>

namespace {

constexpr FontRequest kCaptionFont { "MS Sans Serif", 8.25, true };
constexpr FontRequest kFieldFont { "Comic Sans MS", 8.25 };
constexpr FontRequest kNameFont { "Courier New", 8.25 };

// One row of every operator column: its caption (Label1(label)) left of the columns and the
// control that each column n holds, named control(n).
struct OperatorRow {
    const char* caption;
    int label;
    const char* control;
    ControlKind kind;
};

// In screen order, top to bottom.
constexpr OperatorRow kOperatorRows[] = {
    { "Detune", 0, "Text1", ControlKind::TextField },
    { "Multiple", 1, "Text2", ControlKind::TextField },
    { "Total Level", 2, "Text3", ControlKind::TextField },
    { "Rate Scaling", 3, "Text4", ControlKind::TextField },
    { "Attack Rate", 4, "Text5", ControlKind::TextField },
    { "Amplitude Modulation", 6, "Check1", ControlKind::CheckBox },
    { "1st Decay Rate", 5, "Text7", ControlKind::TextField },
    { "2nd Decay Rate", 7, "Text8", ControlKind::TextField },
    { "Sub Total Level", 8, "Text9", ControlKind::TextField },
    { "Release Rate", 9, "Text10", ControlKind::TextField },
    { "SSG-EG (Keep 0)", 10, "Text11", ControlKind::TextField },
};

// The channel-wide fields: caption (Label1(label)) at x 392, control at x 480, at y.
struct ChannelRow {
    const char* caption;
    int label;
    const char* control;
    ControlKind kind;
    int y;
};

constexpr ChannelRow kChannelRows[] = {
    { "Algorithm", 16, "Text6", ControlKind::TextField, 16 },
    { "AM Sensitivity", 11, "Text12", ControlKind::TextField, 40 },
    { "FM Sensitivity", 12, "Text13", ControlKind::TextField, 64 },
    { "Feedback", 13, "Text14", ControlKind::TextField, 88 },
    { "Left Channel", 14, "Check2", ControlKind::CheckBox, 112 },
    { "Right Channel", 15, "Check3", ControlKind::CheckBox, 136 },
};

QString Indexed(const char* name, int i)
{
    return QString::fromLatin1(name) + u'_' + QString::number(i);
}

// A text field starts at "0" and a check box, captioned "ON", cleared.
ControlRow MakeFieldRow(QString name, ControlKind kind, QString parent, int x, int y)
{
    if (kind == ControlKind::CheckBox)
        return { name, kind, parent, { x, y, 41, 17 }, "ON" };
    return { name, kind, parent, { x, y, 41, 19 }, "0", kFieldFont };
}

std::vector<ControlRow> InstrumentLayout()
{
    std::vector<ControlRow> table;
    const int rows = static_cast<int>(std::size(kOperatorRows));
    for (int r = 0; r < rows; ++r) {
        const OperatorRow& row = kOperatorRows[r];
        table.push_back({ Indexed("Label1", row.label), ControlKind::Label, "",
            { 0, 16 + 24 * r, 130, 13 }, row.caption, kCaptionFont, Qt::AlignRight });
    }
    for (int n = 0; n < 4; ++n) {
        const QString frame = Indexed("Frame1", n);
        table.push_back({ frame, ControlKind::Frame, "", { 136 + 64 * n, 0, 57, 281 },
            QStringLiteral("OP%1").arg(n + 1) });
        for (int r = 0; r < rows; ++r) {
            const OperatorRow& row = kOperatorRows[r];
            table.push_back(MakeFieldRow(Indexed(row.control, n), row.kind, frame, 8, 16 + 24 * r));
        }
    }
    for (const ChannelRow& row : kChannelRows) {
        table.push_back({ Indexed("Label1", row.label), ControlKind::Label, "",
            { 392, row.y, 84, 13 }, row.caption, kCaptionFont, Qt::AlignRight });
        table.push_back(MakeFieldRow(row.control, row.kind, "", 480, row.y));
    }
    table.push_back({ "Label1_17", ControlKind::Label, "", { 400, 176, 120, 13 }, "Instrument Name",
        kCaptionFont, Qt::AlignRight });
    table.push_back(
        { "Text15", ControlKind::TextField, "", { 392, 192, 129, 19 }, "My Name", kNameFont });
    table.push_back({ "Command1", ControlKind::Button, "", { 400, 256, 57, 25 }, "Cancel" });
    table.push_back({ "Command2", ControlKind::Button, "", { 464, 256, 57, 25 }, "OK" });
    return table;
}

} // namespace

Instrument::Instrument(QWidget* parent)
    : QDialog(parent, kToolWindowFlags)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Instument Editor");

    menuBar = new QMenuBar(this);
    menuBar->setObjectName("menuBar");
    mnuFile = menuBar->addMenu("File");
    mnuFile->setObjectName("mnuFile");
    mnuOpen = mnuFile->addAction("Open Instrument");
    mnuOpen->setObjectName("mnuOpen");
    mnuSave = mnuFile->addAction("Save Instrument");
    mnuSave->setObjectName("mnuSave");
    mnuSaveAs = mnuFile->addAction("Save Instrument As...");
    mnuSaveAs->setObjectName("mnuSaveAs");

    m_clientArea = new QWidget(this);
    m_clientArea->setObjectName("clientArea");
    m_clientArea->setFixedSize(528, 287);
    BuildControls(m_clientArea, InstrumentLayout());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar);
    layout->addWidget(m_clientArea);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Command1 = ControlNamed<QPushButton>(m_clientArea, "Command1");
    Command2 = ControlNamed<QPushButton>(m_clientArea, "Command2");
    Command2->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void Instrument::Command1_Click() { close(); }

void Instrument::Command2_Click()
{
    // Composer mode stores the patch first, and keeps the window while a field is marked.
    if (m_editsPatch && !storePatch())
        return;
    close();
}

// The window system places the editor as it places any new window. A dialog's own showing
// would centre it on the screen and hand that place to the window system as the user's choice.
void Instrument::showEvent(QShowEvent* event) { QWidget::showEvent(event); }

void Instrument::keyPressEvent(QKeyEvent* event)
{
    // Esc presses the cancel button, as a click on it would.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Command1->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
