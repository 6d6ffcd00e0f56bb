#pragma once

#include "../notes/pointer_fixture.h"
#include "../windows/modal_helper.h"
#include "composer/composer_window.h"
#include "composer/model/song_commands.h"
#include "composer/model/song_model_file.h"
#include "editor/grid_commands.h"
#include "editor/grid_geometry.h"
#include "editor/picture_box.h"
#include "editor/ruler_label.h"
#include "song/cell_codes.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// The composer window, shown and active, with its data folder (for recovery copies) and its
// settings in a scratch folder of their own. `form` and `composer` both name the window.
struct ComposerShown {
    QTemporaryDir data;
    std::unique_ptr<ComposerWindow> window;
    ComposerWindow* form = nullptr;
    ComposerWindow* composer = nullptr;

    ComposerShown()
    {
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (data.path() + "/config").toUtf8());
        window = std::make_unique<ComposerWindow>();
        form = composer = window.get();
        ShowActive(*window);
        window->Tracker->setFocus();
    }
    QString recoveryFolder() const { return data.path() + "/tarnvel-ombrix-tracker/recovery"; }
};

// Changes the song as one undo step, as the song file holds it: the test's way to set up a
// song in a few lines.
inline void ChangeSong(ComposerWindow& window, const std::function<void(SongDocument&)>& change)
{
    SongDocument song = window.song();
    change(song);
    const SongModelRead read = SongModelOf(song);
    QVERIFY2(read.ok, read.reason.c_str());
    window.run(SongRestoreCommand(window.model(), read.model));
}
inline void ChangeSong(ComposerShown& w, const std::function<void(SongDocument&)>& change)
{
    ChangeSong(*w.window, change);
}

// Places the cursor and the view as the user does: the view scrolled to `first`, then a click
// on the cell (not an undo step).
inline void PlaceCursor(
    ComposerWindow& form, std::int32_t row, std::int32_t col, std::int32_t first)
{
    form.run(SongScrollCommand(form.model(), first));
    form.run(SongCellPressCommand(form.model(), kButtonLeft, col, row));
}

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

inline void RightClickCell(ComposerWindow& form, int column, int row)
{
    QTest::mouseClick(form.Tracker, Qt::RightButton, {}, CellPoint(column, row));
}
