#pragma once

#include "noteentry/midi_input.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <optional>

class ComposerWindow;
class QKeyEvent;

// Note entry from the computer keyboard and from MIDI keyboards in composer mode. While the
// grid has the focus, a key found by its physical place (its scan code, whatever the layout)
// enters its note at the cursor exactly as a right-button press on the piano does, and the
// cursor moves one column right at once, so that keys pressed in quick succession, each let go
// only after the next is down, land in successive steps. Page Up and Page Down move the
// piano's octaves. A note-on arriving at the MIDI input port enters its note the same way.
// Each entry is one undo step; a held key's auto-repeat enters nothing more.
//
// While a key or a MIDI note is held its note should sound: previewNote() is emitted on the
// press and previewEnded() on the release of the key that sounds (one note sounds at a time).
class NoteEntry : public QObject {
    Q_OBJECT

public:
    // The MIDI input port's name, as keyboards and other programs see it.
    static constexpr const char* kMidiPortName = "Tarnvel Ombrix Tracker";

    // Attaches to the composer's window (which owns it) and opens the MIDI port when a MIDI
    // system runs.
    explicit NoteEntry(ComposerWindow& window);
    ~NoteEntry() override;

    bool midiOpen() const { return m_midi.isOpen(); }
    // "ALSA" or "JACK" while the MIDI port is open; why not, otherwise.
    QString midiState() const;

    // A note-on (velocity above 0) or note-off of MIDI note `note`, on the window's thread.
    void midiNote(bool on, std::int32_t note);

signals:
    // Sound `code` (a note code) on `track` 1..6 until previewEnded(); a new one replaces it.
    void previewNote(std::int32_t track, std::int32_t code);
    void previewEnded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // An X11 auto-repeat is a release and a press of the key at one time. The window system
    // marks the pair as a repeat only when the press has arrived by the time the release is
    // handled; when it comes a moment later, the release waits this long for it before it ends
    // the sound, and the press is known for a repeat by its time.
    static constexpr int kRepeatWaitMs = 30;

    // Who holds the sounding note: a key by its scan code, or a MIDI note.
    struct Holder {
        bool midi = false;
        std::uint32_t id = 0;
        bool operator==(const Holder&) const = default;
    };

    bool keyPress(const QKeyEvent* key);
    void keyRelease(const QKeyEvent* key);
    // Enters `code` at the cursor, moves the cursor on, and sounds it for `holder`.
    void enter(std::int32_t code, Holder holder);
    void release(Holder holder);
    void endReleaseWait();
    void endPreview();

    ComposerWindow& m_window;
    std::optional<Holder> m_sounding;
    // The last release of a note key, until the wait for its repeat's press is over.
    struct Release {
        std::uint32_t scanCode = 0;
        std::uint64_t time = 0;
    };
    std::optional<Release> m_release;
    QTimer m_releaseWait;
    MidiInput m_midi; // last, so its thread has stopped before anything else goes
};
