// The packed writer's operations on the main window, and the "Build Music Data!" command.
#include "form1.h"

#include "build/compiler.h"
#include "build/header_bytes.h"
#include "build/packed_writer.h"
#include "song/field_rules.h"
#include "song/numeric_value.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>

void Form1::OpenOut(const std::string& name) { ::OpenOut(m, name); }
void Form1::WriteOutByte(std::int32_t value) { ::WriteOutByte(m, value); }
void Form1::WriteOut(std::int32_t word) { ::WriteOut(m, word); }
OutError Form1::CloseOut() { return ::CloseOut(m); }
std::int32_t Form1::ConvChannel(std::int32_t track) { return ::ConvChannel(track); }

namespace {

double fieldValue(const QLineEdit* field) { return NumericValue(field->text().toStdString()); }

} // namespace

void Form1::mnuBuildMusic_Click()
{
    // A menu command leaves the focus where it was, but disabling the window takes it from its
    // control, and the Tempo field losing it would be held to 1..64 before its text is read.
    // So the focus goes the way a menu takes it, and comes back once the box is answered.
    const QPointer<QWidget> focused = focusWidget();
    if (focused)
        setFocus(Qt::PopupFocusReason);
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);

    const QString path = m_buildFile.isEmpty()
        ? QCoreApplication::applicationDirPath() + "/" + kOutputFileName
        : m_buildFile;
    OpenOut(path.toStdString());
    const std::int32_t handle = m.OutFileNo;

    const std::int32_t intro = FloorToInt32(fieldValue(Text1));
    WriteOutByte(IntroLow(intro));
    WriteOutByte(IntroHigh(intro));
    // A tempo typed but not yet confirmed may not fit the header's bytes: hold it to 1..64 first.
    if (!TempoFitsByte(fieldValue(Text3)))
        SetTextIfDiffers(Text3, TempoRuleText(Text3->text().toStdString()));
    if (fieldValue(Text3) == 64)
        SetTextIfDiffers(Text3, "0");
    for (std::size_t i = 0; i < 3; ++i)
        WriteOutByte(TempoBytes(fieldValue(Text3))[i]);
    if (fieldValue(Text3) == 0)
        SetTextIfDiffers(Text3, "64");

    CompileSong(
        m, [this](std::int32_t word) { WriteOut(word); },
        [](std::int32_t) { QCoreApplication::processEvents(); });

    // The window was closed meanwhile: its closing already dropped the unfinished file.
    if (m.OutFileNo != handle) {
        QApplication::restoreOverrideCursor();
        return;
    }
    const OutError error = CloseOut();
    setEnabled(true);
    QApplication::restoreOverrideCursor();

    QMessageBox box(this);
    box.setStandardButtons(QMessageBox::Ok);
    if (error.failed()) {
        box.setIcon(QMessageBox::Critical);
        box.setWindowTitle("Build failed");
        box.setText(
            QString::fromStdString("The music file could not be written.\r\n" + error.message));
    } else {
        box.setIcon(QMessageBox::NoIcon);
        box.setWindowTitle("YAY!");
        box.setText("Great!\r\nYour music file has been successfully compiled :D!\r\nBuild "
                    "Filename: "
            + (m_buildFile.isEmpty() ? QString(kOutputFileName) : m_buildFile));
    }
    box.exec();
    if (focused)
        focused->setFocus(Qt::OtherFocusReason);
}
