#pragma once

#include "../notes/piano_fixture.h"
#include "../windows/modal_helper.h"
#include "composer/composer_mode.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>

#include <memory>

// A main window in composer mode, shown and active, with its data folder (for recovery
// copies) in a scratch folder of its own.
struct ComposerWindow {
    QTemporaryDir data;
    std::unique_ptr<Form1> form;
    std::unique_ptr<ComposerMode> composer; // goes before the window it watches

    ComposerWindow()
    {
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        form = std::make_unique<Form1>();
        composer = std::make_unique<ComposerMode>(*form);
        ShowActive(*form);
        form->Tracker->setFocus();
    }
    QString recoveryFolder() const { return data.path() + "/tarnvel-ombrix-tracker/recovery"; }
};

// Answers a file dialog with a file name, as a user types it and presses Return.
inline void AnswerFileDialog(QFileDialog* dialog, const QString& path)
{
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    QVERIFY(name);
    name->setText(path);
    QTest::keyClick(name, Qt::Key_Return);
}

// The text of the next message box that `open` shows, answered with `button`.
inline QString AnswerBox(
    const std::function<void()>& open, QMessageBox::StandardButton button = QMessageBox::Ok)
{
    QString text;
    WhileModal<QMessageBox>(open, [&](QMessageBox* box) {
        text = box->text() + "\n" + box->informativeText();
        if (QAbstractButton* b = box->button(button))
            b->click();
    });
    return text;
}

// The middle of grid cell (column, row) in the grid control's coordinates, inside its border.
inline QPoint CellPoint(int column, int row)
{
    const GridRect cell = GridCellRect(column, row);
    return QPoint(2 + cell.x + cell.width / 2, 2 + cell.y + cell.height / 2);
}

inline void RightClickCell(Form1& form, int column, int row)
{
    QTest::mouseClick(form.Tracker, Qt::RightButton, {}, CellPoint(column, row));
}
