// The composer window's files: opening a song file or music data, saving, and the question
// before unsaved changes are dropped.
#include "composer_window.h"

#include "output_path.h"

#include "composer/model/song_commands.h"
#include "composer/model/song_model_file.h"
#include "editor/picture_box.h"
#include "output/output_file.h"
#include "output/same_file.h"
#include "songfile/music_import.h"
#include "songfile/song_file.h"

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
// Built from kSongFilter, so it must stay below it: globals in one file are initialised in the
// order they stand.
const QString kOpenFilter
    = QString("Songs and music data (*%1 *.bin);;%2;;Music data (*.bin);;All files (*)")
          .arg(kSongFileExtension, kSongFilter);
// Music data of the largest song is well under a megabyte.
constexpr std::size_t kMaxMusicDataSize = 16 * 1024 * 1024;

// A relative path is taken from the current directory, so the folder returned is absolute.
std::string FolderOf(const QString& path) { return QFileInfo(path).absolutePath().toStdString(); }

QString Quoted(const QString& path)
{
    return QString::fromStdString(QuotedName(path.toStdString()));
}

} // namespace

// Reads without touching the window: the result carries either a song or the problem, and the
// caller decides what to load and show. A note can come with a song that was read well.
ComposerWindow::OpenedFile ComposerWindow::readFile(const QString& path)
{
    OpenedFile opened;
    // The kind of file is not known until its content is read, so the larger of the two limits
    // applies.
    const ReadResult read
        = ReadRegularFile(path.toStdString(), std::max(kMaxSongFileSize, kMaxMusicDataSize));
    if (!read.ok) {
        opened.problem = QString::fromStdString(read.error.reason);
        return opened;
    }
    const std::string_view text(
        reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
    // Decided by content, not by extension. Once the text looks like a song file, its errors are
    // reported as such and it is not tried as music data.
    if (LooksLikeSongFile(text)) {
        opened.isSong = true;
        SongModelRead song = ReadSongModel(text);
        if (!song.ok) {
            opened.problem = QString::fromStdString(song.errorText());
            return opened;
        }
        opened.song = std::move(song.model);
        // The file keeps the output's name relative to its folder; the window, the whole path.
        if (const std::string& name = opened.song.outputName(); !name.empty())
            opened.song.apply(
                SongOutputNameCommand(opened.song, ResolvedOutputPath(name, FolderOf(path))));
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
    SongModelRead song = SongModelOf(music.song);
    if (!song.ok) {
        opened.problem = QString::fromStdString(song.reason);
        return opened;
    }
    opened.song = std::move(song.model);
    QString losses;
    for (const std::string& loss : music.losses)
        losses += "\n- " + QString::fromStdString(loss);
    // isSong stays false here, so callers load the song without a path and as unsaved. A later
    // Save then asks for a name instead of writing a song over the music data.
    opened.note = "This is music data (output.bin), read back into the grid. Such a file cannot "
                  "hold all of a song:"
        + losses;
    opened.ok = true;
    return opened;
}

// Loads at once but keeps any message for windowShown, which needs the path and the result after
// this call has returned.
void ComposerWindow::openAtStart(const QString& path, const OpenedFile& opened)
{
    if (opened.ok)
        loadSong(opened.song, opened.isSong ? path : QString(), opened.isSong, opened.skippedLines);
    // A file that cannot be read (a double-click on a broken one) is told in a box once the
    // window shows, over the empty song.
    if (!opened.ok || !opened.note.isEmpty()) {
        m_startPath = path;
        m_startFile = opened;
    }
}

void ComposerWindow::windowShown()
{
    if (!m_startPath.isEmpty()) {
        // Both members are emptied before the box opens, so showing the window again does not
        // repeat the message.
        const OpenedFile start = std::exchange(m_startFile, {});
        const QString path = std::exchange(m_startPath, {});
        if (!start.ok)
            showProblem("Open failed", "Cannot open " + Quoted(path) + ":\r\n" + start.problem);
        else
            showNote(path, start);
    }
    // Comes after the start file's box, which is modal, so the two do not overlap.
    offerRecovery();
}

// Does not ask about unsaved changes; mnuOpen_Click does that beforehand through mayDropSong. A
// file that cannot be read leaves the present song in place.
bool ComposerWindow::openFile(const QString& path)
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

// Replaces the song along with what belongs to its file: the path, the unknown lines and the saved
// state. With `saved` false the song counts as changed from the start, so closing or opening
// another asks first.
void ComposerWindow::loadSong(
    const SongModel& song, const QString& path, bool saved, std::vector<std::string> skippedLines)
{
    m_unknownLines = std::move(skippedLines);
    m_filePath = path;
    m_editor.replaceSong(song);
    if (!saved)
        m_editor.history().markUnsaved();
    Tracker->setFocus();
    mnuUndo->setEnabled(false);
    mnuRedo->setEnabled(false);
    // Needs the new path and the saved state, so it comes after both are set.
    updateCaption();
    // A song just read from its file needs no recovery copy. One without a file of its own does,
    // so its timer is started, unless it already runs, which a restart would push back.
    if (saved && m_recovery)
        m_recovery->removeCopy();
    if (!saved && !m_recoveryTimer.isActive())
        m_recoveryTimer.start();
}

// True when saving may go on: there are no unknown lines, or the user accepts losing them. Cancel
// is the default button, so pressing Enter loses nothing.
bool ComposerWindow::mayDropUnknownLines()
{
    if (m_unknownLines.empty())
        return true;
    // Keeps the box to a readable height: of 15 lines, 12 are listed, followed by "... and 3
    // more".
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
        QMessageBox::Save | QMessageBox::Cancel, this);
    box.setObjectName("UnknownLinesBox");
    box.setInformativeText("Save without them?");
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Save;
}

// True when `target` may be written. It compares files and not just spelling, so another path or a
// link to the open song is refused too, with a message under the caller's title.
bool ComposerWindow::mayWriteOver(const QString& target, const QString& title)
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

// Every save ends here. The window's state changes only after the file is written, so a refusal or
// a failed write leaves the path, the unknown lines, the unsaved mark and the recovery copy as
// they were.
bool ComposerWindow::saveTo(const QString& path)
{
    if (!mayDropUnknownLines())
        return false;
    // The file keeps the output's name relative to its own folder when it lies in it or below.
    SongModel stored = model();
    if (const std::string& name = stored.outputName(); !name.empty())
        stored.apply(SongOutputNameCommand(stored, StoredOutputPath(name, FolderOf(path))));
    const std::string text = WriteSongModel(stored);
    const OutError error = WriteFileAtomically(path.toStdString(),
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (error.failed()) {
        showProblem("Save failed",
            "The song could not be saved.\r\n" + QString::fromStdString(error.message));
        return false;
    }
    m_filePath = path;
    // The file just written no longer holds these lines, so the next save need not ask about them.
    m_unknownLines.clear();
    keepFolder("song", path);
    m_editor.history().markSaved();
    // Only now is the copy superfluous, as the file holds the same song. The timer is stopped with
    // it and starts again at the next unsaved change.
    if (m_recovery)
        m_recovery->removeCopy();
    m_recoveryTimer.stop();
    updateCaption();
    return true;
}

void ComposerWindow::mnuOpen_Click()
{
    emit stopRequested();
    // Asked before the dialog. Choosing Discard drops nothing yet: if the dialog is then
    // cancelled, the song and its changes are still there.
    if (!mayDropSong("opening another file"))
        return;
    QFileDialog dialog(this, "Open Music File",
        m_filePath.isEmpty() ? lastFolder("song") : QFileInfo(m_filePath).absolutePath(),
        kOpenFilter);
    dialog.setObjectName("OpenDialog");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString chosen = dialog.selectedFiles().first();
    // Remembered even when the file then fails to open, so the next dialog can start in the same
    // folder.
    keepFolder("song", chosen);
    openFile(chosen);
}

// False when the song was not saved, whether by a cancelled dialog, a refusal or a failed write;
// mayDropSong relies on this.
bool ComposerWindow::mnuSave_Click()
{
    if (m_filePath.isEmpty())
        return mnuSaveAs_Click();
    return saveTo(m_filePath);
}

bool ComposerWindow::mnuSaveAs_Click()
{
    QFileDialog dialog(this, "Save Music File As",
        m_filePath.isEmpty() ? lastFolder("song") : QFileInfo(m_filePath).absolutePath(),
        kSongFilter);
    dialog.setObjectName("SaveDialog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added by the dialog to a name typed without an extension.
    dialog.setDefaultSuffix(QString(kSongFileExtension).mid(1));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!m_filePath.isEmpty())
        dialog.selectFile(m_filePath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    return saveTo(dialog.selectedFiles().first());
}

// True when the present song may be replaced or closed: it has no unsaved changes, they were
// saved, or the user gave them up. `why` completes the question "Save them before ...?".
bool ComposerWindow::mayDropSong(const QString& why)
{
    if (!isModified())
        return true;
    const QString name = m_filePath.isEmpty() ? "Untitled" : QFileInfo(m_filePath).fileName();
    QMessageBox box(QMessageBox::Warning, "Tarnvel Ombrix Tracker",
        "The song \"" + name + "\" has changes that are not saved.",
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setObjectName("UnsavedChangesBox");
    box.setInformativeText("Save them before " + why + "?");
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save:
        // A save that did not happen counts as Cancel, so the changes are not lost after a full
        // disk or a closed file dialog.
        return mnuSave_Click();
    case QMessageBox::Discard:
        return true;
    // Closing the box with Escape arrives here as Cancel.
    default:
        return false;
    }
}

void ComposerWindow::mnuUndo_Click() { m_editor.undo(); }

void ComposerWindow::mnuRedo_Click() { m_editor.redo(); }

void ComposerWindow::showNote(const QString& path, const OpenedFile& opened)
{
    QMessageBox box(QMessageBox::Information, opened.isSong ? "Song File" : "Music Data",
        Quoted(path) + "\n\n" + opened.note, QMessageBox::Ok, this);
    box.setObjectName("NoteBox");
    box.exec();
}

// Returns only once the user has closed the box, so callers can simply return their failure
// afterwards.
void ComposerWindow::showProblem(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, this);
    box.setObjectName("ProblemBox");
    box.exec();
}
