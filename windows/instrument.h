#pragma once

#include "patch/fm_patch.h"
#include "patch/patch_file.h"

#include <QDialog>
#include <QPalette>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;

// The instrument editor: eleven fields for each of the four operators of one FM patch, the
// channel-wide fields and a name. By itself a screen only: it checks nothing and keeps
// nothing, and it discards what was typed when it closes (it deletes itself), so a new one
// starts afresh. Composer mode makes it edit a track's patch (editPatch).
class Instrument : public QDialog {
public:
    explicit Instrument(QWidget* parent = nullptr);

    // The area below the menu bar that the layout's positions refer to.
    QWidget* clientArea() const { return m_clientArea; }

    QMenuBar* menuBar = nullptr;
    QMenu* mnuFile = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuSaveAs = nullptr;

    QPushButton* Command1 = nullptr; // "Cancel", pressed by Esc
    QPushButton* Command2 = nullptr; // "OK", pressed by Enter

    void Command1_Click();
    void Command2_Click();

    // Composer mode: the window edits `patch`. Each field then takes a whole number in its
    // register range, and one that holds anything else is marked (red text, a tooltip naming
    // the range); "OK" (Enter) hands the patch to `store` and closes unless a field is marked;
    // "Cancel", Esc and the close box discard. The File menu opens and saves patch files and
    // offers the built-in patches ("Built-in Patch").
    void editPatch(const FmPatch& patch, std::function<void(const FmPatch&)> store);
    bool editsPatch() const { return m_editsPatch; }

    // Called with the fields' patch after an edit that leaves no field marked: for a preview.
    std::function<void(const FmPatch&)> onFieldsChanged;

    void setFields(const FmPatch& patch);
    // The patch the fields hold; none while a field is marked.
    std::optional<FmPatch> fieldsPatch() const;
    // The object names of the marked fields, in table order.
    QStringList markedFields() const;

    // The File menu's commands after their file dialogs: false once a box has said why not.
    // Opening an OPM bank of several patches asks which one (false when none is chosen); what
    // was left out or read otherwise than the file stands is shown in a box.
    bool openInstrumentFile(const QString& path);
    bool saveInstrumentFile(const QString& path);
    // The file "Save Instrument" writes to: the last one opened (if TFI or DMP) or saved.
    const QString& instrumentFilePath() const { return m_filePath; }

    QMenu* mnuBuiltIn = nullptr; // composer mode only

    void mnuOpen_Click();
    void mnuSave_Click();
    void mnuSaveAs_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // One field of the patch: a text field or a check box, of operator `op` (-1: the channel).
    struct PatchControl {
        QLineEdit* edit = nullptr;
        QCheckBox* box = nullptr;
        int op = -1;
        int field = 0; // OperatorField or ChannelField
    };

    void findPatchControls();
    bool chooseBankPatch(const QString& path, PatchChoice& choice);
    bool checkField(QLineEdit* edit);
    void fieldEdited(QLineEdit* edit);
    bool storePatch();

    QWidget* m_clientArea = nullptr;
    bool m_editsPatch = false;
    bool m_filling = false;
    std::function<void(const FmPatch&)> m_store;
    std::vector<PatchControl> m_controls;
    QLineEdit* m_name = nullptr;
    QPalette m_fieldPalette;
    QString m_filePath;
};
