#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The About box: a borderless panel with the program's name, version, a beta remark and a
// picture, centred over the main window. It closes on its button (Enter and Esc press it)
// and as soon as another window of the program becomes active, but stays open when the user
// switches to another application.
class about : public QDialog {
public:
    // Centres itself over mainWindow's outer bounds; with no main window it stands where the
    // window system puts it.
    explicit about(QWidget* mainWindow = nullptr);

    QPushButton* Command1 = nullptr; // "Can't Touch This!"
    QLabel* Image1 = nullptr;

    void Form_Load();
    void Command1_Click();
    void Form_Deactivate();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* m_mainWindow = nullptr;
    QPoint m_place;
    bool m_placed = false; // whether Load chose a place
    bool m_placeRestored = false;
};

// Opens a new About box over the main window and runs it modally: the main window takes no
// input until the box has closed. The box is deleted before this returns.
void ShowAboutBox(QWidget* mainWindow);
