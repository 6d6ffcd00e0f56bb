#include "composer_playback.h"

#include "document_song.h"
#include "songfile/chip_song_build.h"

#include "composer/composer_mode.h"
#include "composer/instrument_editing.h"
#include "composer/note_entry.h"
#include "editor/form1.h"
#include "editor/grid_geometry.h"
#include "song/cell_codes.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int kFollowMs = 20;
constexpr QRgb kMutedCaption = qRgb(128, 128, 128);
constexpr QRgb kPlayingMark = qRgb(255, 0, 0);
// The mark stands under the playing step's number in the ruler, as wide as a cell.
constexpr int kMarkTop = 13;
constexpr int kMarkHeight = 2;
constexpr int kRulerToGrid = 4; // the grid's first cell starts this far right of the ruler

} // namespace

ComposerPlayback::ComposerPlayback(ComposerMode& composer)
    : QObject(nullptr)
    , m_composer(composer)
    , m_window(composer.window())
{
    setObjectName("ComposerPlayback");
    attachMenu();
    attachPianoPreview();
    attachKeyPreview();
    m_windowWidget = &m_window;
    for (std::size_t i = 0; i < 6; ++i) {
        m_captions[i] = m_window.Label1[i];
        m_captionPalettes[i] = m_window.Label1[i]->palette();
    }
    // Installed after composer mode's, so it sees the window closing before the question
    // about unsaved changes, the build disable the window before it writes, and a caption's
    // click before the window's focus return.
    qApp->installEventFilter(this);

    m_mark = new QWidget(m_window.Label3[0]);
    m_mark->setObjectName("PlayingMark");
    m_mark->setAutoFillBackground(true);
    QPalette markColour = m_mark->palette();
    markColour.setColor(QPalette::Window, QColor(kPlayingMark));
    m_mark->setPalette(markColour);
    m_mark->hide();

    m_follow.setInterval(kFollowMs);
    connect(&m_follow, &QTimer::timeout, this, [this] { follow(); });
}

ComposerPlayback::~ComposerPlayback() { qApp->removeEventFilter(this); }

void ComposerPlayback::attachMenu()
{
    QMenu* menu = m_composer.menu("Play");
    menu->setObjectName("mnuPlay");
    m_composer.addAction(
        menu, "Play Song", "mnuPlaySong", QKeySequence(Qt::Key_F5), [this] { playSong(); });
    m_composer.addAction(menu, "Play From Cursor", "mnuPlayFromCursor", QKeySequence(Qt::Key_F6),
        [this] { playFromCursor(); });
    m_stop = m_composer.addAction(
        menu, "Stop", "mnuStop", QKeySequence(Qt::Key_F8), [this] { stopPlaying(); });

    // Opening a file stops playback before the questions and the file dialog.
    QObject::disconnect(m_window.mnuOpen, &QAction::triggered, &m_composer, nullptr);
    connect(m_window.mnuOpen, &QAction::triggered, this, [this] {
        stopPlaying();
        m_composer.mnuOpen_Click();
    });
}

void ComposerPlayback::attachPianoPreview()
{
    // After the window's own handling, so that the note is in the cursor's cell.
    PictureBox* piano = m_window.Piano;
    piano->onMouseDown = [this, down = piano->onMouseDown](
                             std::int16_t button, std::int16_t shift, float x, float y) {
        down(button, shift, x, y);
        previewEntered(button);
    };
    piano->onMouseMove = [this, move = piano->onMouseMove](
                             std::int16_t button, std::int16_t shift, float x, float y) {
        move(button, shift, x, y);
        if (button != 0 && m_previewCode != 0)
            previewEntered(button);
    };
    piano->onMouseUp
        = [this, up = piano->onMouseUp](std::int16_t button, std::int16_t shift, float x, float y) {
              endPreview();
              up(button, shift, x, y);
          };
}

void ComposerPlayback::attachKeyPreview()
{
    // Notes from the computer keyboard and MIDI sound while their key is held; each press
    // strikes its note anew, also the one sounding.
    NoteEntry* keys = m_composer.noteEntry();
    if (!keys)
        return;
    connect(keys, &NoteEntry::previewNote, this, [this](std::int32_t track, std::int32_t code) {
        m_previewCode = 0;
        sound(track - 1, code);
    });
    connect(keys, &NoteEntry::previewEnded, this, [this] { endPreview(); });
}

void ComposerPlayback::playSong() { start(0); }

void ComposerPlayback::playFromCursor() { start(m_window.cursorStep()); }

bool ComposerPlayback::start(std::int64_t gridStep)
{
    const SongDocument& song = m_composer.song();
    const PlaybackSong played = SongFromDocument(song);
    // A song with PSG or sample tracks, volumes or effects plays through the whole chip's
    // sequencer, its steps the grid's; an FM-only song as its music data file.
    const bool started = UsesWholeChip(song)
        ? m_engine.playChip(ChipSongOf(song), gridStep)
        : m_engine.play(
            played, std::max<std::int64_t>(played.fileStepOf(gridStep), 0), song.patches);
    if (!started) {
        stopPlaying();
        tellNoSound("Cannot play the song");
        return false;
    }
    m_playing = true;
    m_stop->setShortcuts({ QKeySequence(Qt::Key_F8), QKeySequence(Qt::Key_Escape) });
    m_follow.start();
    follow();
    return true;
}

void ComposerPlayback::stopPlaying()
{
    m_engine.stop();
    m_playing = false;
    m_previewCode = 0;
    m_follow.stop();
    m_mark->hide();
    m_stop->setShortcuts({ QKeySequence(Qt::Key_F8) });
}

void ComposerPlayback::follow()
{
    m_engine.update();
    const std::int64_t step = m_engine.playingStep();
    if (step < 0) {
        if (m_engine.outputFailed()) {
            stopPlaying();
            tellNoSound("The song stopped");
            return;
        }
        if (m_playing && !m_engine.isPlaying()) { // the song has ended
            m_playing = false;
            m_mark->hide();
            m_stop->setShortcuts({ QKeySequence(Qt::Key_F8) });
        }
        if (!m_playing && !m_engine.isPreviewing())
            m_follow.stop();
        return;
    }
    // The view follows a page at a time, so the song plays across it.
    const std::int32_t first = m_window.firstVisibleStep();
    if (step < first || step >= first + Module1::kColumns) {
        const auto page = static_cast<std::int32_t>(
            std::min<std::int64_t>(step, Module1::kMaxFirstVisibleStep));
        m_window.TrackPos->setValue(page);
    }
    const std::int64_t column = step - m_window.firstVisibleStep();
    m_mark->setGeometry(static_cast<int>(kRulerToGrid + kGridPitchX * column), kMarkTop,
        kGridCellWidth, kMarkHeight);
    m_mark->show();
}

void ComposerPlayback::toggleMute(std::int32_t track)
{
    m_engine.setMuted(track, !m_engine.isMuted(track));
    showMuted();
}

void ComposerPlayback::solo(std::int32_t track)
{
    m_engine.solo(track);
    showMuted();
}

void ComposerPlayback::showMuted()
{
    for (int i = 0; i < 6; ++i) {
        QPalette palette = m_captionPalettes[static_cast<std::size_t>(i)];
        if (m_engine.isMuted(i + 1))
            palette.setColor(QPalette::WindowText, QColor(kMutedCaption));
        m_window.Label1[i]->setPalette(palette);
    }
}

void ComposerPlayback::previewEntered(std::int16_t button)
{
    if (button == 0)
        return;
    const Module1& m = m_window.m;
    const std::int32_t row = m.CursorRow;
    const std::int32_t step = m_window.cursorStep();
    if (row < 0 || row >= Module1::kTracks || step >= m.SongLength)
        return; // the effects row takes no notes
    sound(row, m.cell(row, step));
}

void ComposerPlayback::sound(std::int32_t row, std::int32_t code)
{
    if (code < 1 || code >= kCellEndSignal || code == m_previewCode)
        return;
    m_previewCode = code;
    const PreviewNote note = PreviewNoteOf(code);
    // While the instrument editor is open, the patch as it stands in its fields.
    if (!m_engine.preview(row + 1, note.octave, note.semitone, PatchToHear(m_composer, row))) {
        // No box here: it would stand in the way of the press that is entering the note. Play
        // Song and Play From Cursor say why nothing sounds.
        m_previewCode = 0;
        return;
    }
    if (!m_follow.isActive())
        m_follow.start();
}

void ComposerPlayback::endPreview()
{
    if (m_previewCode == 0)
        return;
    m_previewCode = 0;
    m_engine.endPreview();
}

void ComposerPlayback::tellNoSound(const QString& what)
{
    QMessageBox::warning(&m_window, "Play",
        what + ": " + QString::fromStdString(m_engine.error()) + ".\n\nEditing goes on as before.");
}

bool ComposerPlayback::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_windowWidget) {
        if (event->type() == QEvent::Close
            || (event->type() == QEvent::EnabledChange && !m_windowWidget->isEnabled()))
            stopPlaying(); // closing, or a build about to begin
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        const auto* press = static_cast<QMouseEvent*>(event);
        for (std::size_t i = 0; i < 6; ++i) {
            if (watched != m_captions[i])
                continue;
            const auto track = static_cast<std::int32_t>(i + 1);
            if (press->modifiers() & Qt::ControlModifier)
                solo(track);
            else
                toggleMute(track);
        }
    }
    return false; // the window's own handling goes on
}
