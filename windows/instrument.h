#pragma once

#include <QDialog>

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;

// The instrument editor: eleven fields for each of the four operators of one FM patch, the
// channel-wide fields and a name. A screen only: it checks nothing and keeps nothing, and it
// discards what was typed when it closes (it deletes itself), so a new one starts afresh.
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

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* m_clientArea = nullptr;
};
