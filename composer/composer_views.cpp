// The composer window's build items: "Build Music Data!", the structured view of what the
// build would write, and the build's output file.
#include "composer_window.h"

#include "structured_text.h"

#include "build/build_settings.h"
#include "build/packed_writer.h"
#include "build/program_folder.h"
#include "composer/model/song_commands.h"
#include "composer/model/song_model_file.h"
#include "output/output_file.h"
#include "player/music_check.h"
#include "songfile/song_build.h"
#include "windows/button_icons.h"
#include "windows/form3.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <sys/stat.h>

namespace {

// The structured view's lines hold the step column too.
constexpr int kStructuredViewWidth = 300;

} // namespace

QString ComposerWindow::buildFilePath() const
{
    const std::string& chosen = model().outputName();
    if (!chosen.empty())
        return QString::fromStdString(chosen);
    const std::string folder = ProgramFolder();
    return folder.empty() ? QString() : QString::fromStdString(folder + "/" + kOutputFileName);
}

void ComposerWindow::mnuBuildMusic_Click()
{
    emit stopRequested();
    if (!mayReplaceOutputFile())
        return;
    // The Tempo field is settled as the main window's build settles it: the bytes read the
    // text as typed, and the field then shows what they hold.
    const std::vector<std::uint8_t> bytes = BuildSongBytes(song());
    const std::string tempoAfter = TempoTextAfterBuild(model().field(SongField::Tempo));
    if (tempoAfter != model().field(SongField::Tempo))
        run(SongFieldTextCommand(model(), SongField::Tempo, tempoAfter));
    m_editor.history().breakMerge();

    const QString path = buildFilePath();
    // As the main window's build does: no input while it writes.
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const OutError error = path.isEmpty() ? OutError::Make("create", kOutputFileName, ENOENT)
                                          : WriteFileAtomically(path.toStdString(), bytes);
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    QMessageBox box(this);
    box.setObjectName("BuildBox");
    box.setStandardButtons(QMessageBox::Ok);
    UseKeptButtonIcons(box);
    if (error.failed()) {
        box.setIcon(QMessageBox::Critical);
        box.setWindowTitle("Build failed");
        box.setText(
            QString::fromStdString("The music file could not be written.\r\n" + error.message));
    } else {
        box.setIcon(QMessageBox::NoIcon);
        box.setWindowTitle("YAY!");
        // The whole path: which output.bin was written is what the user needs to know.
        box.setText("Great!\r\nYour music file has been successfully compiled :D!\r\nBuild "
                    "Filename: "
            + path);
    }
    box.exec();
}

void ComposerWindow::mnuStructure_Click()
{
    const std::vector<std::uint8_t> bytes = BuildSongBytes(song());
    auto* view = new Form3(this);
    view->setAttribute(Qt::WA_DeleteOnClose);
    auto* text = view->findChild<QPlainTextEdit*>("Text1");
    auto* ok = view->findChild<QPushButton*>("Command1");
    if (text) {
        // A view of what the build writes: nothing to type into.
        text->setReadOnly(true);
        text->setPlainText(QString::fromStdString(StructuredText(bytes)));
        const int wider = kStructuredViewWidth - view->width();
        text->resize(text->width() + wider, text->height());
        if (ok)
            ok->move(ok->x() + wider, ok->y());
        view->setFixedSize(kStructuredViewWidth, view->height());
    }
    if (ok)
        connect(ok, &QPushButton::clicked, view, &QWidget::close);
    view->show();
}

bool ComposerWindow::mayReplaceOutputFile()
{
    const std::string& chosen = model().outputName();
    const QString target = buildFilePath();
    if (!target.isEmpty() && !mayWriteOver(target, "Build Music Data!"))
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
        QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName("ReplaceOutputBox");
    box.setInformativeText("Replace it with the song's music data?");
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void ComposerWindow::mnuChangeBuildFile_Click()
{
    const QString current = buildFilePath().isEmpty()
        ? QCoreApplication::applicationDirPath() + "/output.bin"
        : buildFilePath();
    const QString folder = model().outputName().empty() && !lastFolder("output").isEmpty()
        ? lastFolder("output")
        : QFileInfo(current).absolutePath();
    QFileDialog dialog(this, "Change Output Filename", folder, "Music data (*.bin);;All files (*)");
    dialog.setObjectName("OutputFileDialog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The build replaces the file whenever it runs; choosing its name writes nothing yet.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.selectFile(folder + "/" + QFileInfo(current).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = QFileInfo(dialog.selectedFiles().first()).absoluteFilePath();
    keepFolder("output", path);
    m_editor.history().breakMerge();
    run(SongOutputNameCommand(model(), path.toStdString()));
}

SongDocument ComposerWindow::song() const { return SongDocumentOf(model()); }
