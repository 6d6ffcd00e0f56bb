// Composer mode's build items: the structured view of what the build would write, and the
// build's output file.
#include "composer_mode.h"

#include "structured_text.h"

#include "editor/form1.h"
#include "output/output_file.h"
#include "player/music_check.h"
#include "songfile/song_build.h"
#include "windows/form3.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <sys/stat.h>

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

bool ComposerMode::mayReplaceOutputFile()
{
    const std::string& chosen = song().outputFile;
    const QString target = chosen.empty() ? QCoreApplication::applicationDirPath() + "/output.bin"
                                          : QString::fromStdString(chosen);
    if (!mayWriteOver(target, "Build Music Data!"))
        return false;
    if (chosen.empty())
        return true;
    struct stat st { };
    if (::stat(chosen.c_str(), &st) != 0)
        return true; // nothing there to lose
    bool musicData = false;
    if (S_ISREG(st.st_mode)) {
        const ReadResult read = ReadRegularFile(chosen, 16 * 1024 * 1024);
        musicData = read.ok && CheckMusicFile(read.bytes).ok;
    }
    if (musicData)
        return true;
    QMessageBox box(QMessageBox::Warning, "Build Music Data!",
        "The build would replace " + QString::fromStdString(QuotedName(chosen))
            + ", which is not music data.",
        QMessageBox::Yes | QMessageBox::No, &m_window);
    box.setObjectName("ReplaceOutputBox");
    box.setInformativeText("Replace it with the song's music data?");
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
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
