#pragma once

#include "playback/playback_engine.h"

#include <QObject>
#include <QPalette>
#include <QTimer>

#include <array>
#include <cstdint>
#include <memory>

class ComposerMode;
class Form1;
class QAction;
class QWidget;

// Playback in composer mode: the "Play" menu (Play Song F5, Play From Cursor F6, Stop F8 and
// Escape while playing), the ruler marking the step being heard with the view following it,
// mute and solo on the track captions, and the note preview of the piano, the computer keyboard
// and MIDI. Playing takes a copy of the song, so editing goes on meanwhile and is heard from the
// next play. Building, opening a file and closing the window stop playback first.
class ComposerPlayback : public QObject {
public:
    // Attaches to composer mode's window; goes before the composer mode it plays.
    explicit ComposerPlayback(ComposerMode& composer);
    ~ComposerPlayback() override;

    void playSong();
    void playFromCursor();
    void stopPlaying();
    bool isPlaying() const { return m_playing; }

    // Mute (a click on a track's caption) and solo (Ctrl+click) of tracks 1..6.
    void toggleMute(std::int32_t track);
    void solo(std::int32_t track);

    PlaybackEngine& engine() { return m_engine; }
    // The ruler's mark of the step being heard (hidden while nothing plays).
    QWidget* playingMark() const { return m_mark; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attachMenu();
    void attachPianoPreview();
    void attachKeyPreview();
    bool start(std::int64_t gridStep);
    void follow();
    void showMuted();
    void previewEntered(std::int16_t button);
    // Sounds a note code on track row + 1 until endPreview(), unless it sounds already.
    void sound(std::int32_t row, std::int32_t code);
    void endPreview();
    void tellNoSound(const QString& what);

    ComposerMode& m_composer;
    Form1& m_window;
    PlaybackEngine m_engine;
    QTimer m_follow; // moves the ruler's mark while playing
    bool m_playing = false;
    QAction* m_stop = nullptr;
    QWidget* m_mark = nullptr;
    // The window's parts the event filter looks at, kept here: it also sees events while the
    // window is being destroyed, when the window's own members are gone.
    QWidget* m_windowWidget = nullptr;
    std::array<QWidget*, 6> m_captions {};
    std::array<QPalette, 6> m_captionPalettes;
    std::int32_t m_previewCode = 0; // the note sounding while a piano button is held
};
