// Composer mode's build items: the structured view of what the build would write, and the
// build's output file.
#include "composer_mode.h"

#include "structured_text.h"

#include "editor/form1.h"
#include "songfile/song_build.h"
#include "windows/form3.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>

void ComposerMode::mnuStructure_Click()
{
    const std::vector<std::uint8_t> bytes = BuildSongBytes(song());
    auto* view = new Form3(&m_window);
    auto* text = view->findChild<QPlainTextEdit*>("Text1");
    auto* ok = view->findChild<QPushButton*>("Command1");
    if (text)
        text->setPlainText(QString::fromStdString(StructuredText(bytes)));
    if (ok)
        connect(ok, &QPushButton::clicked, view, &QWidget::close);
    view->show();
}

void ComposerMode::mnuChangeBuildFile_Click()
{
    const std::string& chosen = song().outputFile;
    const QString current = chosen.empty() ? QCoreApplication::applicationDirPath() + "/output.bin"
                                           : QString::fromStdString(chosen);
    QFileDialog dialog(&m_window, "Change Output Filename", QFileInfo(current).absolutePath(),
        "Music data (*.bin);;All files (*)");
    dialog.setObjectName("OutputFileDialog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The build replaces the file whenever it runs; choosing its name writes nothing yet.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.selectFile(current);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const std::string path
        = QFileInfo(dialog.selectedFiles().first()).absoluteFilePath().toStdString();
    changeSong([&path](SongDocument& s) { s.outputFile = path; });
}
