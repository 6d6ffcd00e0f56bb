// The composer window's view of the song: the grid's picture drawn by the main window's
// drawing rules, and after each change only what it changed repainted; the ruler, the scroll
// bar, the captions, the fields and the caption of the window.
#include "composer_window.h"

#include "caption.h"

#include "composer/model/song_commands.h"

#include "editor/cell_text_cache.h"
#include "editor/grid_painting.h"
#include "editor/main_window_look.h"
#include "editor/picture_box.h"
#include "editor/ruler_label.h"
#include "editor/ruler_text.h"
#include "song/field_rules.h"
#include "song/numeric_value.h"

#include <QAction>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

std::int32_t ComposerWindow::firstVisibleStep() const
{
    return m_playingPage ? *m_playingPage : model().view().firstVisibleStep;
}

GridPicture ComposerWindow::picture() const
{
    GridPicture p;
    p.columns = m_columns;
    p.rows = model().trackCount() + 1;
    p.first = firstVisibleStep();
    p.length = model().length();
    p.beatSpacing = m_beatSpacing;
    // Off the page shown while playing, the cursor's column is not on view.
    p.cursorCol = model().view().cursorStep - p.first;
    p.cursorRow = model().view().cursorRow;
    return p;
}

void ComposerWindow::FullRedraw()
{
    ++m_fullRedraws;
    const GridPicture p = picture();
    const SongModel& song = model();
    PaintGridLines(Tracker->image, p);
    PaintGridCursor(Tracker->image, p);
    PaintGridNotes(Tracker->image, p, *m_cellTexts,
        [&song](std::int32_t track, std::int32_t step) { return song.cell(track, step); });
    m_drawn = { p.first, p.length, p.cursorCol, p.cursorRow, p.columns };
    Tracker->Refresh();
}

void ComposerWindow::repaintCell(const GridPicture& p, std::int32_t column, std::int32_t row)
{
    if (column < 0 || column >= p.columns || row < 0 || row >= p.rows)
        return;
    const SongModel& song = model();
    PaintGridCell(
        Tracker->image, p, *m_cellTexts,
        [&song](std::int32_t track, std::int32_t step) { return song.cell(track, step); }, column,
        row);
}

void ComposerWindow::repaintChange(const SongChange& change)
{
    // The grid's commands ask for the full redraw after every cursor move, as the main window
    // draws; here only what they changed is repainted, which the full redraw would draw alike.
    const GridPicture p = picture();
    if (change.replacesSong() || p.first != m_drawn.first || p.length != m_drawn.length
        || p.columns != m_drawn.columns) {
        FullRedraw();
        return;
    }
    for (const CellValueWrite& write : change.writes)
        repaintCell(p, write.step - p.first, write.track);
    // The cells whose colour the cursor's cross decides: its old and new row and column.
    if (p.cursorRow != m_drawn.cursorRow) {
        for (std::int32_t c = 0; c < p.columns; ++c) {
            repaintCell(p, c, m_drawn.cursorRow);
            repaintCell(p, c, p.cursorRow);
        }
    }
    if (p.cursorCol != m_drawn.cursorCol) {
        for (std::int32_t r = 0; r < p.rows; ++r) {
            repaintCell(p, m_drawn.cursorCol, r);
            repaintCell(p, p.cursorCol, r);
        }
    }
    m_drawn.cursorCol = p.cursorCol;
    m_drawn.cursorRow = p.cursorRow;
    // One repaint of the drawing area: many small ones cost more than copying it all.
    Tracker->Refresh();
}

void ComposerWindow::songWasChanged(const SongChange& change)
{
    if (model().trackCount() != m_shownTracks)
        buildTrackCaptions(); // places the controls and redraws
    if (change.replacesSong() || change.changedField())
        showFields();
    if (change.replacesSong() || change.changedPatchTrack())
        showTrackCaptions();
    if (change.changesLength() || change.replacesSong())
        Text4->setText(QString::number(model().length()));
    updateScrollBar();
    updateRuler();
    repaintChange(change);
    mnuUndo->setEnabled(undoHistory().canUndo());
    mnuRedo->setEnabled(undoHistory().canRedo());
    updateCaption();
    // The recovery copy keeps the view too, so a restored song looks as it was left.
    if (isModified() && !m_recoveryTimer.isActive())
        m_recoveryTimer.start();
    if (change.changesSong() || change.replacesSong())
        emit songChanged();
}

void ComposerWindow::showFields()
{
    m_showingFields = true;
    SetTextIfDiffers(Text1, model().field(SongField::Intro));
    SetTextIfDiffers(Text2, model().field(SongField::Breaks));
    SetTextIfDiffers(Text3, model().field(SongField::Tempo));
    m_showingFields = false;
    Text4->setText(QString::number(model().length()));
    const std::int32_t beat = BeatSpacingFromValue(NumericValue(model().field(SongField::Breaks)));
    if (beat != m_beatSpacing) {
        m_beatSpacing = beat;
        FullRedraw();
    }
}

void ComposerWindow::showTrackCaptions()
{
    for (std::int32_t t = 0; t < model().trackCount(); ++t) {
        QLabel* caption = patchCaptions[static_cast<std::size_t>(t)];
        const std::string& name = model().track(t).patch.name;
        const QString text = name.empty() ? QString("INSTRUMENT") : QString::fromStdString(name);
        caption->setText(
            QFontMetrics(caption->font()).elidedText(text, Qt::ElideRight, caption->width()));
        caption->setToolTip(QString::fromStdString(name));
    }
}

void ComposerWindow::showMuted(std::int32_t track, bool muted)
{
    if (track < 0 || track >= model().trackCount())
        return;
    QLabel* caption = trackCaptions[static_cast<std::size_t>(track)];
    SetTextColour(
        caption, muted ? qRgb(128, 128, 128) : kTrackColours[static_cast<std::size_t>(track) % 6]);
}

void ComposerWindow::updateCaption()
{
    const QString name = m_filePath.isEmpty() ? QString() : QFileInfo(m_filePath).fileName();
    setWindowTitle(QString::fromStdString(
        ComposerCaption(name.toStdString(), isModified(), !m_recoveryProblem.isEmpty())));
}

void ComposerWindow::updateRuler()
{
    const QString text = QString::fromStdString(RulerText(firstVisibleStep(), m_columns));
    if (Ruler->text() != text)
        Ruler->setText(text);
}

void ComposerWindow::updateScrollBar()
{
    const QSignalBlocker quiet(TrackPos);
    TrackPos->setRange(0, model().maxFirstVisibleStep());
    TrackPos->setValue(firstVisibleStep());
}

void ComposerWindow::showPlayingStep(std::int64_t step)
{
    if (step < 0) {
        m_playingMark->hide();
        endPlayingPage(false);
        return;
    }
    // The view turns a page at a time, so the song plays across it.
    const std::int32_t first = firstVisibleStep();
    if (step < first || step >= first + m_columns) {
        m_playingPage = static_cast<std::int32_t>(
            std::min<std::int64_t>(step, model().maxFirstVisibleStep()));
        updateScrollBar();
        updateRuler();
        FullRedraw();
    }
    const std::int64_t column = step - firstVisibleStep();
    m_playingMark->setGeometry(static_cast<int>(4 + kGridPitchX * column), 13, kGridCellWidth, 2);
    m_playingMark->show();
}

void ComposerWindow::endPlayingPage(bool keepPage)
{
    if (!m_playingPage)
        return;
    const std::int32_t page = *m_playingPage;
    m_playingPage.reset();
    // The user's hand on the grid takes the page as it shows: the song's view moves there.
    if (keepPage && page != model().view().firstVisibleStep)
        run(SongScrollCommand(model(), page));
    updateScrollBar();
    updateRuler();
    FullRedraw();
}
