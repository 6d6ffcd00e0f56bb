#pragma once

#include "composer/recovery_store.h"
#include "composer/undo_history.h"
#include "songfile/song_document.h"

#include <QKeySequence>
#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Form1;
class NoteEntry;
class QAction;
class QCloseEvent;
class QMenu;

// Composer mode on the main window: the hidden menu items made real (open and save song
// files, undo and redo, the structured view, the output file's name), the caption naming the
// song, the question before unsaved changes are dropped, and the recovery copy.
//
// Every change of the song shows up as a difference between the window's song and the one last
// seen; it is looked for before and after every input event, so each event's change (one cell
// of a drag, one typed character) becomes one undo step. Other subsystems change the song
// through changeSong(), which makes its change one undo step too.
class ComposerMode : public QObject {
    Q_OBJECT

public:
    // Attaches to `window` and turns it into composer mode. It must go before the window does:
    // it watches the window's events to its end.
    explicit ComposerMode(Form1& window);
    ~ComposerMode() override;

    // A song file or music data, read and ready to be shown.
    struct OpenedFile {
        bool ok = false;
        SongDocument song;
        bool isSong = false;
        QString problem; // why it cannot be opened: "line 7: ..."
        QString note; // what the user should know about what was opened
        std::vector<std::string> skippedLines; // lines a newer program wrote, which saving drops
    };
    // Reads a file to open; needs no window (the command line's file is read before any).
    static OpenedFile readFile(const QString& path);
    // The one line for standard error about a file named on the command line that failed.
    static QString startProblem(const QString& path, const OpenedFile& opened);
    // Shows a file read by readFile() as the song; its note waits for windowShown().
    void openAtStart(const QString& path, const OpenedFile& opened);
    // Once the window shows: the note about the file opened at start, if any, then the offer
    // of the recovery copies left by programs that did not close cleanly, one box after the
    // other.
    void windowShown();
    void offerRecovery();

    // --- For other subsystems ---
    Form1& window() { return m_window; }
    // The menu of the menu bar with this caption ("File", "Edit", "Build", ...); a new one,
    // placed before "About", when there is none.
    QMenu* menu(const QString& caption);
    // Adds an item at the end of `menu`, named `objectName`, that runs `onTriggered`.
    QAction* addAction(QMenu* menu, const QString& caption, const QString& objectName,
        const QKeySequence& shortcut, std::function<void()> onTriggered);
    // The song as it stands now: grid, settings, view, output file, the other subsystems' facts.
    const SongDocument& song();
    // Changes the song as one undo step: e.g. [](SongDocument& s) { SetSongPatch(s, 0, p); }
    void changeSong(const std::function<void(SongDocument&)>& change);
    const UndoHistory& undoHistory() const { return m_history; }
    // Notes from the computer keyboard and MIDI; its preview signals are for the sound.
    NoteEntry* noteEntry() const { return m_noteEntry; }
    QString songFilePath() const { return m_filePath; }
    bool isModified() const { return m_history.isModified(); }
    // The one check before a command of the window writes `target`: false, after a box titled
    // `title`, when it is a file the song is read from (the open song file, by any path or link).
    bool mayWriteOver(const QString& target, const QString& title);

    // --- The commands (the menu items call these) ---
    bool openFile(const QString& path); // a song file or music data; false when not opened
    bool saveTo(const QString& path);
    void mnuOpen_Click();
    bool mnuSave_Click();
    bool mnuSaveAs_Click();
    void mnuUndo_Click();
    void mnuRedo_Click();
    void mnuStructure_Click();
    void mnuChangeBuildFile_Click();

signals:
    // After every change of the song, also by undo, redo and opening a file.
    void songChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attachMenus();
    void noticeChanges();
    void noticeChangesSoon();
    void songWasChanged();
    void showSong(const SongDocument& song);
    // Shows the song with `edit` undone or redone by `apply` (nothing when there is none).
    void showHistoryStep(
        const SongEdit* edit, void (*apply)(SongDocument& song, const SongEdit& edit));
    void loadSong(const SongDocument& song, const QString& path, bool saved,
        std::vector<std::string> skippedLines = {});
    // Before a save drops lines of the file opened that this program does not know: asks.
    bool mayDropUnknownLines();
    void updateCaption();
    // Save / Discard / Cancel when the song has unsaved changes; true when it may go.
    bool mayDropSong(const QString& why);
    void closeWindow(QCloseEvent* event);
    void writeRecoveryCopy();
    // Opens the recovery store once; false, with the problem shown, when no copy can be kept.
    bool openRecoveryStore();
    // Why no recovery copy is kept now ("" once one is): on standard error and in the caption.
    void setRecoveryProblem(const QString& problem);
    // A chosen output file that is there and is not music data (a song file may name any
    // file): asks before the build replaces it.
    bool mayReplaceOutputFile();
    void showProblem(const QString& title, const QString& text);
    void showNote(const QString& path, const OpenedFile& opened);

    Form1& m_window;
    SongDocument m_shown; // the song as last seen in the window
    UndoHistory m_history;
    QString m_filePath; // the song file, empty while Untitled
    std::vector<std::string> m_unknownLines; // read and skipped; saving drops them
    bool m_applying = false; // the window is being set from the song: no change to notice
    bool m_noticeQueued = false;
    QTimer m_recoveryTimer;
    std::unique_ptr<RecoveryStore> m_recovery;
    QString m_recoveryProblem; // why no recovery copy is kept, while none is
    QString m_startPath;
    OpenedFile m_startNote; // the file opened at start, while its note waits
    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;
    NoteEntry* m_noteEntry = nullptr;
    std::array<const QObject*, 3> m_settingsFields {}; // Intro, Breaks, Tempo
};
