#include "composer_playback.h"

#include "document_song.h"
#include "songfile/chip_song_build.h"

#include "composer/composer_window.h"
#include "composer/instrument_editing.h"
#include "song/cell_codes.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMessageBox>

#include <algorithm>

namespace {

constexpr int kFollowMs = 20;
// The engine plays the first six tracks of a song.
constexpr std::int32_t kPlayedTracks = 6;

} // namespace

ComposerPlayback::ComposerPlayback(ComposerWindow& window)
    : QObject(nullptr)
    , m_window(window)
{
    setObjectName("ComposerPlayback");
    attachMenu();
    connect(&window, &ComposerWindow::stopRequested, this, [this] { stopPlaying(); });
    // Notes from the piano, the computer keyboard and MIDI sound while their key is held; each
    // press strikes its note anew, also the one sounding.
    connect(&window, &ComposerWindow::previewNote, this,
        [this](std::int32_t track, std::int32_t code) { sound(track, code); });
    connect(&window, &ComposerWindow::previewEnded, this, [this] { endPreview(); });
    connect(&window, &ComposerWindow::trackCaptionClicked, this,
        [this](std::int32_t track, bool soloed) {
            if (soloed)
                solo(track + 1);
            else
                toggleMute(track + 1);
        });
    m_follow.setInterval(kFollowMs);
    connect(&m_follow, &QTimer::timeout, this, [this] { follow(); });
}

ComposerPlayback::~ComposerPlayback() = default;

QWidget* ComposerPlayback::playingMark() const
{
    return m_window.findChild<QWidget*>("PlayingMark");
}

void ComposerPlayback::attachMenu()
{
    QMenu* menu = m_window.menu("Play");
    menu->setObjectName("mnuPlay");
    m_window.addAction(
        menu, "Play Song", "mnuPlaySong", QKeySequence(Qt::Key_F5), [this] { playSong(); });
    m_window.addAction(menu, "Play From Cursor", "mnuPlayFromCursor", QKeySequence(Qt::Key_F6),
        [this] { playFromCursor(); });
    m_stop = m_window.addAction(
        menu, "Stop", "mnuStop", QKeySequence(Qt::Key_F8), [this] { stopPlaying(); });
}

void ComposerPlayback::playSong() { start(0); }

void ComposerPlayback::playFromCursor() { start(m_window.cursorStep()); }

bool ComposerPlayback::start(std::int64_t gridStep)
{
    const SongDocument song = m_window.song();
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
    m_previewCode = 0;
    m_follow.stop();
    songEnded();
}

void ComposerPlayback::songEnded()
{
    m_playing = false;
    m_window.showPlayingStep(-1); // cursor and view as the user left them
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
        if (m_playing && !m_engine.isPlaying())
            songEnded();
        if (!m_playing && !m_engine.isPreviewing())
            m_follow.stop();
        return;
    }
    m_window.showPlayingStep(step);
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
    for (std::int32_t t = 0; t < std::min(kPlayedTracks, m_window.model().trackCount()); ++t)
        m_window.showMuted(t, m_engine.isMuted(t + 1));
}

void ComposerPlayback::sound(std::int32_t row, std::int32_t code)
{
    if (row < 0 || row >= kPlayedTracks || code < 1 || code >= kCellEndSignal)
        return;
    m_previewCode = code;
    const PreviewNote note = PreviewNoteOf(code);
    // While the instrument editor is open, the patch as it stands in its fields.
    if (!m_engine.preview(row + 1, note.octave, note.semitone, PatchToHear(m_window, row))) {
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
