#pragma once

#include "build/packed_writer.h"
#include "cell_text_cache.h"
#include "close_signals.h"
#include "grid_change.h"
#include "picture_box.h"
#include "song/module1.h"

#include <QMainWindow>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollBar;

// The main window: the grid with its ruler and scroll bar, the track captions, the
// settings fields, the piano keyboard and the menus.
class Form1 : public QMainWindow {
public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    Module1 m;
    PackedWriter writer; // the build's output while "Build Music Data!" runs

    // Controls, named as the program names them (object names alike; arrays as Label1_0 ...).
    PictureBox* Tracker = nullptr;
    QLabel* Label1[7] = {};
    QLabel* Label2[7] = {};
    QLabel* Label3[6] = {};
    QLabel* Label4 = nullptr;
    QScrollBar* TrackPos = nullptr;
    QScrollBar* OctaveSel = nullptr;
    PictureBox* Piano = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;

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
    QMenu* mnuBuild = nullptr;
    QAction* mnuBuildMusic = nullptr;
    QAction* mnuChangeBuildFile = nullptr;
    QAction* mnuHelp = nullptr;

    // The first visible step: the value of the grid's scroll bar.
    std::int32_t firstVisibleStep() const;
    std::int32_t cursorStep() const { return m.cursorStep(firstVisibleStep()); }

    // The grid view (form1_view.cpp).
    void DrawGrid();
    void DrawCursor();
    void DrawNotes();
    void FullRedraw();
    std::int64_t drawGridCount() const { return m_drawGridCount; }

    // Grid editing (form1_grid.cpp).
    void Tracker_KeyDown(std::int16_t KeyCode, std::int16_t Shift);
    void Tracker_MouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y);
    void Tracker_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y);
    void TrackPos_Change();
    void TrackPos_Scroll();
    // Makes a grid or piano command's change: song and cursor, then the scroll (whose Change
    // event redraws at once), then the command's own full redraw when due.
    void ApplyGridChange(const GridChange& change);

    // Piano keyboard (form1_piano.cpp).
    void Piano_MouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y);
    void Piano_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y);
    void Piano_MouseUp(std::int16_t Button, std::int16_t Shift, float X, float Y);
    void OctaveSel_Change();
    void Label4_Click();
    // The piano's note entry with a button held, for any cell code: the cursor cell painted
    // green, the song grown to the cursor, the code stored and its text printed. False on the
    // effects row, which takes nothing.
    bool EnterCodeAtCursor(std::int32_t code);

    // Settings fields (form1.cpp).
    void Text1_Change();
    void Text2_Change();
    void Text3_LostFocus();

    // The build (form1_build.cpp).
    void mnuBuildMusic_Click();
    // Where the build writes: empty for output.bin beside the executable, which the classic
    // program always uses; composer mode sets the file the user chose.
    void setBuildFile(const QString& path) { m_buildFile = path; }

    void mnuHelp_Click();
    void mnuExit_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void buildMenus();
    void Form_Load();
    void Form_Unload();
    void focusReturn();
    void runPendingTempoRule();

    QWidget* m_surface = nullptr;
    std::unique_ptr<CellTextCache> m_cellTexts;
    std::int64_t m_drawGridCount = 0;
    bool m_placedAtTopLeft = false;
    // The Tempo field gave the keyboard to a menu, the menu bar or another window, which does
    // not count as losing the focus; it loses it once a control of this window takes it.
    bool m_tempoRulePending = false;
    QString m_buildFile;
};
