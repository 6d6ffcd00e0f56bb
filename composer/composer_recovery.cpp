// The composer window's recovery copy: written about a second after a change, removed on a clean
// close, offered at the next start when a program ended without one.
#include "composer_window.h"

#include "composer/model/song_model_file.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

// Keeps a copy of unsaved work in a RecoveryStore and offers back copies that earlier programs
// left behind. Writing and offering both go through openRecoveryStore, which creates the store on
// first need and leaves m_recovery null when it cannot be opened. What went wrong lands in
// m_recoveryProblem, which the caption shows and closeEvent reads to learn whether a copy was
// really written.
bool ComposerWindow::openRecoveryStore()
{
    if (m_recovery)
        return true;
    const std::string folder = RecoveryFolder();
    if (folder.empty()) {
        setRecoveryProblem("neither XDG_DATA_HOME nor HOME names a data folder to keep it in");
        return false;
    }
    m_recovery = std::make_unique<RecoveryStore>(folder);
    if (const OutError e = m_recovery->open(); e.failed()) {
        // A store that failed to open must not stay behind: the check at the top would take it for
        // a working one and it would not be tried again.
        m_recovery.reset();
        setRecoveryProblem(QString::fromStdString(e.message));
        return false;
    }
    return true;
}

void ComposerWindow::setRecoveryProblem(const QString& problem)
{
    // A failure that repeats at every change is reported once; only a different text reaches
    // standard error and the caption.
    if (problem == m_recoveryProblem)
        return;
    if (!problem.isEmpty())
        qWarning("No recovery copy of the song is kept: %s", qPrintable(problem));
    m_recoveryProblem = problem;
    updateCaption();
}

void ComposerWindow::writeRecoveryCopy()
{
    // A store that could not be opened is tried again at each change: the folder may be back.
    if (!openRecoveryStore())
        return;
    // A song with nothing unsaved, for instance after a save, needs no copy, so an old one is
    // removed and no problem remains to report.
    if (!isModified()) {
        m_recovery->removeCopy();
        setRecoveryProblem({});
        return;
    }
    const OutError e = m_recovery->writeCopy(WriteSongModel(model()), m_filePath.toStdString());
    setRecoveryProblem(e.failed() ? QString::fromStdString(e.message) : QString());
}

void ComposerWindow::offerRecovery()
{
    if (!openRecoveryStore())
        return;
    // Each orphan claimed here leaves the loop by one of setAside, discard or release.
    for (const RecoveryStore::Orphan& orphan : m_recovery->claimOrphans()) {
        const SongModelRead read = ReadSongModel(orphan.song);
        if (!read.ok) {
            // Kept where the user can read it, never deleted unseen: it may hold a newer
            // program's song, or most of one.
            const std::string kept = m_recovery->setAside(orphan);
            const QString text = "A recovery copy of the song \""
                + QString::fromStdString(orphan.origin.empty() ? "Untitled" : orphan.origin)
                + "\" cannot be read: " + QString::fromStdString(read.errorText()) + ".";
            qWarning("%s It is kept as %s", qPrintable(text), QuotedName(kept).c_str());
            QMessageBox box(QMessageBox::Warning, "Restore Song", text, QMessageBox::Ok, this);
            box.setObjectName("UnreadableRecoveryBox");
            box.setInformativeText("It is kept as " + QString::fromStdString(QuotedName(kept))
                + ": open it with a text editor to take what it holds.");
            box.exec();
            continue;
        }
        const QString origin = QString::fromStdString(orphan.origin);
        const QString name = origin.isEmpty() ? "Untitled" : QFileInfo(origin).fileName();
        QMessageBox box(QMessageBox::Question, "Restore Song",
            "The program ended without saving the song \"" + name + "\".", QMessageBox::NoButton,
            this);
        box.setObjectName("RecoveryBox");
        box.setInformativeText("Its recovery copy is from "
            + QDateTime::fromSecsSinceEpoch(orphan.modified).toString("yyyy-MM-dd hh:mm:ss")
            + (origin.isEmpty() ? QString() : ", of " + origin)
            + ". Restore it? The song on screen is replaced.");
        QPushButton* restore = box.addButton("Restore", QMessageBox::AcceptRole);
        QPushButton* discard = box.addButton("Discard", QMessageBox::DestructiveRole);
        QPushButton* later = box.addButton("Not Now", QMessageBox::RejectRole);
        restore->setObjectName("Restore");
        discard->setObjectName("Discard");
        later->setObjectName("NotNow");
        box.setDefaultButton(restore);
        box.exec();
        if (box.clickedButton() == restore) {
            // With two orphans, restoring the second would replace the first, which was just
            // loaded as unsaved, so the question comes up again. A refusal releases the copy
            // instead of discarding it.
            if (!mayDropSong("restoring")) {
                m_recovery->release(orphan);
                continue;
            }
            // The song gets its old path back but counts as unsaved, since its file does not hold
            // this state.
            loadSong(read.model, origin, false);
            m_recovery->discard(orphan);
            writeRecoveryCopy(); // the restored song is this program's to keep safe now
        } else if (box.clickedButton() == discard) {
            m_recovery->discard(orphan);
        } else {
            // Closing the box without a choice ends here too, so only an explicit Discard deletes
            // a copy that was not restored.
            m_recovery->release(orphan);
        }
    }
}
