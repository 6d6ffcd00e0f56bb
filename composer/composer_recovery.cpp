// The composer window's recovery copy: written about a second after a change, removed on a
// clean close, offered at the next start when a program ended without one.
#include "composer_window.h"

#include "composer/model/song_model_file.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

namespace {

QString RecoveryFolder()
{
    // Named for the program, whatever its executable's file is called.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : data + "/tarnvel-ombrix-tracker/recovery";
}

} // namespace

bool ComposerWindow::openRecoveryStore()
{
    if (m_recovery)
        return true;
    const QString folder = RecoveryFolder();
    if (folder.isEmpty())
        return false;
    m_recovery = std::make_unique<RecoveryStore>(folder.toStdString());
    if (const OutError e = m_recovery->open(); e.failed()) {
        qWarning("No recovery copy: %s", e.message.c_str());
        m_recovery.reset();
        return false;
    }
    return true;
}

void ComposerWindow::writeRecoveryCopy()
{
    if (!openRecoveryStore())
        return;
    if (!isModified()) {
        m_recovery->removeCopy();
        return;
    }
    const OutError e = m_recovery->writeCopy(WriteSongModel(model()), m_filePath.toStdString());
    if (e.failed())
        qWarning("The recovery copy could not be written: %s", e.message.c_str());
}

void ComposerWindow::offerRecovery()
{
    if (!openRecoveryStore())
        return;
    for (const RecoveryStore::Orphan& orphan : m_recovery->claimOrphans()) {
        const SongModelRead read = ReadSongModel(orphan.song);
        if (!read.ok) {
            m_recovery->discard(orphan); // a copy cut short cannot be restored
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
            if (!mayDropSong("restoring")) {
                m_recovery->release(orphan);
                continue;
            }
            loadSong(read.model, origin, false);
            m_recovery->discard(orphan);
            writeRecoveryCopy(); // the restored song is this program's to keep safe now
        } else if (box.clickedButton() == discard) {
            m_recovery->discard(orphan);
        } else {
            m_recovery->release(orphan);
        }
    }
}
