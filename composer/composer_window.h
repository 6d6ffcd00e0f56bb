#pragma once

#include "composer/model/song_editor.h"
#include "composer/recovery_store.h"
#include "songfile/song_document.h"

#include <QKeySequence>
#include <QMainWindow>
#include <QSettings>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CellTextCache;
class InstrumentEditing;
class NoteEntry;
class PictureBox;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollBar;
class RulerLabel;
struct GridPicture;

// Composer mode's main window: a view of the song model (which it keeps, with its undo
// history, in a SongEditor) in the main window's look grown up. The grid shows as many steps
// as the window is wide and a row per track of the song, then the effects row; the captions,
// settings fields, note display and piano stand as in the main window. Every edit is a command
// sent to the model; the window repaints what each change says it did.
class ComposerWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit ComposerWindow(QWidget* parent = nullptr);
    ~ComposerWindow() override;

    // A song file or music data, read and ready to be shown.
    struct OpenedFile {
        bool ok = false;
        SongModel song;
        bool isSong = false;
        QString problem; // why it cannot be opened: "line 7: ..."
        QString note; // what the user should know about what was opened
        std::vector<std::string> skippedLines; // lines a newer program wrote, which saving drops
    };
    // Reads a file to open; needs no window (the command line's file is read before any).
    static OpenedFile readFile(const QString& path);
    // Shows a file read by readFile() as the song; a problem or note waits for windowShown().
    void openAtStart(const QString& path, const OpenedFile& opened);
    // Once the window shows: the box about the file opened at start, if any, then the offer of
    // the recovery copies left by programs that did not close cleanly.
    void windowShown();
    void offerRecovery();

    // --- The song ---
    const SongModel& model() const { return m_editor.model(); }
    const SongHistory& undoHistory() const { return m_editor.history(); }
    // Applies a command's change as one undo step (or a view move); false when it did nothing.
    bool run(SongChange change);
    // The song as a song file holds it: for saving, building and playing.
    SongDocument song() const;
    QString songFilePath() const { return m_filePath; }
    bool isModified() const { return m_editor.history().isModified(); }
    // The one check before a command of the window writes `target`: false, after a box titled
    // `title`, when it is a file the song is read from (the open song file, by any path or link).
    bool mayWriteOver(const QString& target, const QString& title);
    // Notes from the computer keyboard and MIDI.
    NoteEntry* noteEntry() const { return m_noteEntry; }
    // Enters a note at the cursor and moves on, as a key of the computer keyboard does.
    bool enterNoteAndAdvance(std::int32_t code);

    // --- The view ---
    std::int32_t columns() const { return m_columns; }
    std::int32_t firstVisibleStep() const;
    std::int32_t cursorStep() const { return model().view().cursorStep; }
    // While playing: the page that holds `step` is shown and its column marked, the song's own
    // view left as the user left it. A negative step ends that.
    void showPlayingStep(std::int64_t step);
    // Greys a track's caption while it is muted.
    void showMuted(std::int32_t track, bool muted);

    // --- For other subsystems ---
    // The menu of the menu bar with this caption; a new one, placed before "Help", if none.
    QMenu* menu(const QString& caption);
    QAction* addAction(QMenu* menu, const QString& caption, const QString& objectName,
        const QKeySequence& shortcut, std::function<void()> onTriggered);

    // --- The commands (the menu items call these) ---
    bool openFile(const QString& path);
    bool saveTo(const QString& path);
    void mnuOpen_Click();
    bool mnuSave_Click();
    bool mnuSaveAs_Click();
    void mnuUndo_Click();
    void mnuRedo_Click();
    void mnuStructure_Click();
    void mnuChangeBuildFile_Click();
    void mnuBuildMusic_Click();
    void mnuKeys_Click();
    void mnuGuide_Click();

    // Grid, piano and field input, as the controls' events deliver it.
    void Tracker_KeyDown(std::int16_t keyCode, std::int16_t shift);
    void Tracker_MouseDown(std::int16_t button, float x, float y);
    void Tracker_MouseMove(std::int16_t buttons, float x, float y);
    void Piano_MouseMove(std::int16_t buttons, float x, float y);
    void Piano_MouseUp(std::int16_t button);

    // Controls, named as the main window names them (object names alike).
    PictureBox* Tracker = nullptr;
    RulerLabel* Ruler = nullptr; // "Label3_0"
    QScrollBar* TrackPos = nullptr;
    std::vector<QLabel*> trackCaptions; // "Label1_i": "Track 1" ...; the effects row's last
    std::vector<QLabel*> patchCaptions; // "Label2_i": the track's patch name; "F-X" last
    QLabel* Label4 = nullptr;
    QLabel* octaveCaption = nullptr; // "Label3_1"
    QScrollBar* OctaveSel = nullptr;
    PictureBox* Piano = nullptr;
    QLineEdit* Text1 = nullptr; // Intro
    QLineEdit* Text2 = nullptr; // Breaks
    QLineEdit* Text3 = nullptr; // Tempo
    QLineEdit* Text4 = nullptr; // Length

    QMenu* mnuFile = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuSaveAs = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* mnuAction = nullptr;
    QAction* mnuEditInstrument = nullptr;
    QAction* mnuEditFX = nullptr;
    QAction* mnuStructure = nullptr;
    QMenu* mnuEdit = nullptr;
    QAction* mnuUndo = nullptr;
    QAction* mnuRedo = nullptr;
    QMenu* mnuBuild = nullptr;
    QAction* mnuBuildMusic = nullptr;
    QAction* mnuChangeBuildFile = nullptr;
    QMenu* mnuHelpMenu = nullptr;
    QAction* mnuKeys = nullptr;
    QAction* mnuGuide = nullptr;
    QAction* mnuAbout = nullptr;

    // The grid drawn anew from the song: every cell, line and the cursor.
    void FullRedraw();
    std::int64_t fullRedrawCount() const { return m_fullRedraws; }

signals:
    // After every change of the song, also by undo, redo and opening a file.
    void songChanged();
    // A note entered from the piano, the computer keyboard or MIDI, to be heard on `track`
    // (0-based) until previewEnded().
    void previewNote(std::int32_t track, std::int32_t code);
    void previewEnded();
    // A click on a track's caption (Ctrl held: solo).
    void trackCaptionClicked(std::int32_t track, bool solo);
    // The window is about to build, open another song or close: playback stops.
    void stopRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // composer_window.cpp: the controls, their places, the settings kept between runs.
    void buildLayout();
    void buildTrackCaptions();
    void placeControls();
    void restoreSettings();
    void saveSettings() const;
    // The folder last used for a kind of file ("song", "output", "rom"), kept between runs.
    QString lastFolder(const QString& key) const;
    void keepFolder(const QString& key, const QString& file) const;
    // composer_menus.cpp
    void buildMenus();
    void giveKeyboardBackSoon();
    // composer_grid_view.cpp: the grid's picture.
    GridPicture picture() const;
    void songWasChanged(const SongChange& change);
    // Repaints what moved or was written since the grid was last drawn.
    void repaintChange(const SongChange& change);
    void repaintCell(const GridPicture& picture, std::int32_t column, std::int32_t row);
    void showFields();
    void showTrackCaptions();
    void updateCaption();
    void updateRuler();
    void updateScrollBar();
    // Ends the page shown while playing: the grid is where the song's view is (after moving
    // the song's view there when `keepPage`, as the user's hand on the grid does).
    void endPlayingPage(bool keepPage);
    // composer_input.cpp
    // Focus, captions and the keys the grid's own handler does not take; true when taken.
    bool filterInput(QObject* watched, QEvent* event);
    void fieldEdited(SongField field);
    void runTempoRule();
    void focusReturn();
    // composer_files.cpp
    void loadSong(const SongModel& song, const QString& path, bool saved,
        std::vector<std::string> skippedLines = {});
    // Before a save drops lines of the file opened that this program does not know: asks.
    bool mayDropUnknownLines();
    bool mayDropSong(const QString& why);
    void showProblem(const QString& title, const QString& text);
    void showNote(const QString& path, const OpenedFile& opened);
    // composer_recovery.cpp
    void writeRecoveryCopy();
    // Opens the recovery store once; false, with the problem shown, when no copy can be kept.
    bool openRecoveryStore();
    // Why no recovery copy is kept now ("" once one is): on standard error and in the caption.
    void setRecoveryProblem(const QString& problem);
    // composer_views.cpp
    bool mayReplaceOutputFile();
    // Where "Build Music Data!" writes: the chosen file, or output.bin beside the executable
    // (empty when the executable's folder is not known).
    QString buildFilePath() const;

    SongEditor m_editor;
    QString m_filePath; // the song file, empty while Untitled
    std::vector<std::string> m_unknownLines; // read and skipped; saving drops them
    QString m_recoveryProblem; // why no recovery copy is kept, while none is
    QWidget* m_surface = nullptr;
    std::unique_ptr<CellTextCache> m_cellTexts;
    std::int32_t m_columns = 16;
    std::int32_t m_shownTracks = -1;
    std::int32_t m_beatSpacing = 4;
    // What the grid's picture showed when it was last drawn: what a change must repaint.
    struct Drawn {
        std::int32_t first = -1;
        std::int32_t length = 0;
        std::int32_t cursorCol = 0;
        std::int32_t cursorRow = 0;
        std::int32_t columns = 0;
    };
    Drawn m_drawn;
    std::vector<QLabel*> m_fieldCaptions; // Length, Intro, Breaks, Tempo
    std::optional<std::int32_t> m_playingPage; // first step shown while playing
    QWidget* m_playingMark = nullptr;
    std::int64_t m_fullRedraws = 0;
    std::int32_t m_pianoSounding = 0; // the piano's note heard while its button is held
    bool m_showingFields = false; // the fields are being set from the song: no edit
    bool m_tempoRulePending = false;
    bool m_placed = false;
    QTimer m_recoveryTimer;
    std::unique_ptr<RecoveryStore> m_recovery;
    QString m_startPath;
    OpenedFile m_startFile; // the file opened at start, while its box waits
    NoteEntry* m_noteEntry = nullptr;
    InstrumentEditing* m_instruments = nullptr;
};

// The settings composer mode keeps between runs (window, keyboard octave, folders).
QSettings ComposerSettings();
