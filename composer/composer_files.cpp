// Composer mode's files: opening a song file or music data, saving, and the question before
// unsaved changes are dropped.
#include "composer_mode.h"

#include "output_path.h"

#include "editor/form1.h"
#include "output/output_file.h"
#include "output/same_file.h"
#include "songfile/music_import.h"
#include "songfile/song_file.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <csignal>
#include <string_view>
#include <utility>

namespace {

const QString kSongFilter = QString("Tarnvel Ombrix songs (*%1)").arg(kSongFileExtension);
const QString kOpenFilter
    = QString("Songs and music data (*%1 *.bin);;%2;;Music data (*.bin);;All files (*)")
          .arg(kSongFileExtension, kSongFilter);
// Music data of the largest song is well under a megabyte.
constexpr std::size_t kMaxMusicDataSize = 16 * 1024 * 1024;

std::string FolderOf(const QString& path) { return QFileInfo(path).absolutePath().toStdString(); }

QString Quoted(const QString& path)
{
    return QString::fromStdString(QuotedName(path.toStdString()));
}

} // namespace

ComposerMode::OpenedFile ComposerMode::readFile(const QString& path)
{
    OpenedFile opened;
    const ReadResult read
        = ReadRegularFile(path.toStdString(), std::max(kMaxSongFileSize, kMaxMusicDataSize));
    if (!read.ok) {
        opened.problem = QString::fromStdString(read.error.reason);
        return opened;
    }
    const std::string_view text(
        reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
    if (LooksLikeSongFile(text)) {
        opened.isSong = true;
        const SongFileRead song = ReadSongFile(text);
        if (!song.ok) {
            opened.problem = QString::fromStdString(song.errorText());
            return opened;
        }
        opened.song = song.song;
        if (!opened.song.outputFile.empty())
            opened.song.outputFile = ResolvedOutputPath(opened.song.outputFile, FolderOf(path));
        opened.note = QString::fromStdString(song.warning);
        opened.skippedLines = song.skippedLines;
        opened.ok = true;
        return opened;
    }
    const MusicImport music = SongFromMusicData(read.bytes);
    if (!music.ok) {
        opened.problem
            = "neither a song file nor music data (" + QString::fromStdString(music.error) + ")";
        return opened;
    }
    opened.song = music.song;
    QString losses;
    for (const std::string& loss : music.losses)
        losses += "\n- " + QString::fromStdString(loss);
    opened.note = "This is music data (output.bin), read back into the grid. Such a file cannot "
                  "hold all of a song:"
        + losses;
    opened.ok = true;
    return opened;
}

QString ComposerMode::startProblem(const QString& path, const OpenedFile& opened)
{
    return "tarnvel-ombrix-tracker: cannot read " + Quoted(path) + ": " + opened.problem;
}

void ComposerMode::openAtStart(const QString& path, const OpenedFile& opened)
{
    loadSong(opened.song, opened.isSong ? path : QString(), opened.isSong, opened.skippedLines);
    if (!opened.note.isEmpty()) {
        m_startPath = path;
        m_startNote = opened;
    }
}

void ComposerMode::windowShown()
{
    if (!m_startNote.note.isEmpty()) {
        const OpenedFile note = std::exchange(m_startNote, {});
        showNote(m_startPath, note);
    }
    offerRecovery();
}

bool ComposerMode::openFile(const QString& path)
{
    const OpenedFile opened = readFile(path);
    if (!opened.ok) {
        showProblem("Open failed", "Cannot open " + Quoted(path) + ":\r\n" + opened.problem);
        return false;
    }
    loadSong(opened.song, opened.isSong ? path : QString(), opened.isSong, opened.skippedLines);
    if (!opened.note.isEmpty())
        showNote(path, opened);
    return true;
}

void ComposerMode::loadSong(const SongDocument& song, const QString& path, bool saved,
    std::vector<std::string> skippedLines)
{
    m_unknownLines = std::move(skippedLines);
    m_history.clear();
    if (!saved)
        m_history.markUnsaved();
    m_filePath = path;
    showSong(song);
    m_window.Tracker->setFocus();
    songWasChanged();
    if (saved && m_recovery)
        m_recovery->removeCopy();
}

bool ComposerMode::mayDropUnknownLines()
{
    if (m_unknownLines.empty())
        return true;
    constexpr std::size_t kListed = 12;
    QString lines;
    for (std::size_t i = 0; i < m_unknownLines.size() && i < kListed; ++i)
        lines += "\n" + QString::fromStdString(m_unknownLines[i]);
    if (m_unknownLines.size() > kListed)
        lines += "\n... and " + QString::number(m_unknownLines.size() - kListed) + " more";
    QMessageBox box(QMessageBox::Warning, "Save Music File",
        "The song was read from a file with " + QString::number(m_unknownLines.size())
            + (m_unknownLines.size() == 1 ? " line" : " lines")
            + " this program does not know (a newer program's facts). Saving leaves "
            + (m_unknownLines.size() == 1 ? "it" : "them") + " out:" + lines,
        QMessageBox::Save | QMessageBox::Cancel, &m_window);
    box.setObjectName("UnknownLinesBox");
    box.setInformativeText("Save without them?");
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Save;
}

bool ComposerMode::mayWriteOver(const QString& target, const QString& title)
{
    const std::string inputs[] = { m_filePath.toStdString() };
    const std::string replaced = InputReplacedBy(target.toStdString(), inputs);
    if (replaced.empty())
        return true;
    showProblem(title,
        "Cannot write " + Quoted(target) + ": it is the open song's file "
            + Quoted(QString::fromStdString(replaced)) + ", which stays as it was.");
    return false;
}

bool ComposerMode::saveTo(const QString& path)
{
    noticeChanges();
    if (!mayDropUnknownLines())
        return false;
    SongDocument stored = m_shown;
    if (!stored.outputFile.empty())
        stored.outputFile = StoredOutputPath(stored.outputFile, FolderOf(path));
    const std::string text = WriteSongFile(stored);
    const OutError error = WriteFileAtomically(path.toStdString(),
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (error.failed()) {
        showProblem("Save failed",
            "The song could not be saved.\r\n" + QString::fromStdString(error.message));
        return false;
    }
    m_filePath = path;
    m_unknownLines.clear();
    m_history.markSaved();
    if (m_recovery)
        m_recovery->removeCopy();
    m_recoveryTimer.stop();
    updateCaption();
    return true;
}

void ComposerMode::mnuOpen_Click()
{
    if (!mayDropSong("opening another file"))
        return;
    QFileDialog dialog(&m_window, "Open Music File",
        m_filePath.isEmpty() ? QString() : QFileInfo(m_filePath).absolutePath(), kOpenFilter);
    dialog.setObjectName("OpenDialog");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    openFile(dialog.selectedFiles().first());
}

bool ComposerMode::mnuSave_Click()
{
    if (m_filePath.isEmpty())
        return mnuSaveAs_Click();
    return saveTo(m_filePath);
}

bool ComposerMode::mnuSaveAs_Click()
{
    QFileDialog dialog(&m_window, "Save Music File As",
        m_filePath.isEmpty() ? QString() : QFileInfo(m_filePath).absolutePath(), kSongFilter);
    dialog.setObjectName("SaveDialog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QString(kSongFileExtension).mid(1));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!m_filePath.isEmpty())
        dialog.selectFile(m_filePath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    return saveTo(dialog.selectedFiles().first());
}

bool ComposerMode::mayDropSong(const QString& why)
{
    noticeChanges();
    if (!m_history.isModified())
        return true;
    const QString name = m_filePath.isEmpty() ? "Untitled" : QFileInfo(m_filePath).fileName();
    QMessageBox box(QMessageBox::Warning, "Tarnvel Ombrix Tracker",
        "The song \"" + name + "\" has changes that are not saved.",
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, &m_window);
    box.setObjectName("UnsavedChangesBox");
    box.setInformativeText("Save them before " + why + "?");
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save:
        return mnuSave_Click();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

void ComposerMode::closeWindow(QCloseEvent* event)
{
    // The session ends (SIGTERM at shutdown, SIGHUP when the terminal goes): nobody is there
    // to answer, so the song goes to its recovery copy at once, which the next start offers.
    const int signal = m_window.property(kClosingSignal).toInt();
    if ((signal == SIGTERM || signal == SIGHUP) && isModified()) {
        m_recoveryTimer.stop();
        writeRecoveryCopy();
        if (m_recovery && m_recoveryProblem.isEmpty()) {
            event->accept();
            return; // the copy stays for the next start
        }
    }
    if (!mayDropSong("closing")) {
        event->ignore();
        return;
    }
    event->accept();
    m_recoveryTimer.stop();
    if (m_recovery)
        m_recovery->close();
}

void ComposerMode::showNote(const QString& path, const OpenedFile& opened)
{
    QMessageBox box(QMessageBox::Information, opened.isSong ? "Song File" : "Music Data",
        Quoted(path) + "\n\n" + opened.note, QMessageBox::Ok, &m_window);
    box.setObjectName("NoteBox");
    box.exec();
}

void ComposerMode::showProblem(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, &m_window);
    box.setObjectName("ProblemBox");
    box.exec();
}
