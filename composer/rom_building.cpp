/*
 * Adds the "Build ROM..." item to the window's Build menu and handles its click. The click takes
 * the song, asks for a target, builds the whole image in memory and only then writes it, so a
 * cancelled dialog or a failed build ends before the write. A failed build or write shows its
 * reason in a box, a success the path.
 */
#include "rom_building.h"

#include "composer_window.h"

#include "megadrive/song_rom.h"
#include "output/output_file.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>

RomBuilding::RomBuilding(ComposerWindow& window)
    : QObject(&window)
    , m_window(window)
{
    setObjectName("RomBuilding");
    // Beside the other build, before the item that names the build's file.
    QAction* item = window.addAction(
        window.mnuBuild, "Build ROM...", "mnuBuildRom", {}, [this] { mnuBuildRom_Click(); });
    // removeAction takes the item out of the menu without deleting it, so the same pointer can go
    // back in ahead of mnuChangeBuildFile.
    window.mnuBuild->removeAction(item);
    window.mnuBuild->insertAction(window.mnuChangeBuildFile, item);
}

void RomBuilding::mnuBuildRom_Click()
{
    ComposerWindow& window = m_window;
    // Held in a local object, so the ROM gets the song as it stood before the dialog opened.
    const SongDocument song = window.song();
    const QString songPath = window.songFilePath();
    // Beside the song file and named after it; an untitled song's beside its build file.
    const QFileInfo songFile(songPath);
    const QString folder = !songPath.isEmpty() ? songFile.absolutePath()
        : !song.outputFile.empty()
        ? QFileInfo(QString::fromStdString(song.outputFile)).absolutePath()
        : QDir::currentPath();
    // Only the last suffix is replaced: "tune.v2.ombrix" suggests "tune.v2.md".
    const QString name = songPath.isEmpty() ? "song.md" : songFile.completeBaseName() + ".md";

    QFileDialog dialog(
        &window, "Build ROM", folder, "Mega Drive ROM (*.md *.bin *.gen);;All files (*)");
    dialog.setObjectName("RomDialog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without a suffix gets this one: "tune" becomes "tune.md".
    dialog.setDefaultSuffix("md");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.selectFile(folder + "/" + name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString target = dialog.selectedFiles().first();
    if (!window.mayWriteOver(target, "Build ROM"))
        return;

    const auto problem = [&window](const QString& text) {
        QMessageBox box(QMessageBox::Warning, "Build ROM", text, QMessageBox::Ok, &window);
        box.setObjectName("RomProblemBox");
        box.exec();
    };
    const RomResult rom = BuildSongRom(song, songPath.toStdString());
    if (!rom.ok) {
        problem("The ROM cannot be built: " + QString::fromStdString(rom.error) + ".");
        return;
    }
    const OutError written = WriteFileAtomically(target.toStdString(), rom.bytes);
    if (written.failed()) {
        problem(QString::fromStdString(written.message));
        return;
    }
    QMessageBox box(QMessageBox::Information, "Build ROM",
        "The ROM was written to " + QString::fromStdString(QuotedName(target.toStdString())) + ".",
        QMessageBox::Ok, &window);
    box.setObjectName("RomWrittenBox");
    box.exec();
}
