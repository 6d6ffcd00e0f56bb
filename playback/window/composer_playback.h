#pragma once

#include "playback/playback_engine.h"

#include <QObject>
#include <QTimer>

#include <cstdint>

class ComposerWindow;
class QAction;
class QWidget;

// Playback in the composer window: the "Play" menu (Play Song F5, Play From Cursor F6, Stop F8
// and Escape while playing), the ruler marking the step being heard with the grid turning its
// pages (the song's own view stays where the user left it), mute and solo on the track
// captions, and the note preview of the piano, the computer keyboard and MIDI. Playing takes a
// copy of the song, so editing goes on meanwhile and is heard from the next play. Building,
// opening a file and closing the window stop playback first.
class ComposerPlayback : public QObject {
public:
    // Attaches to the composer's window; goes before the window it plays.
    explicit ComposerPlayback(ComposerWindow& window);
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
    QWidget* playingMark() const;

private:
    void attachMenu();
    bool start(std::int64_t gridStep);
    void follow();
    void songEnded();
    void showMuted();
    // Sounds a note code on track row + 1 until endPreview().
    void sound(std::int32_t row, std::int32_t code);
    void endPreview();
    void tellNoSound(const QString& what);

    ComposerWindow& m_window;
    PlaybackEngine m_engine;
    QTimer m_follow; // moves the ruler's mark while playing
    bool m_playing = false;
    QAction* m_stop = nullptr;
    std::int32_t m_previewCode = 0; // the note sounding while a key or button is held
};
