// Note entry from the computer keyboard and from MIDI in composer mode.
#include "note_entry.h"

#include "composer_window.h"

#include "editor/grid_commands.h"
#include "editor/picture_box.h"
#include "noteentry/key_notes.h"
#include "noteentry/midi_notes.h"
#include "song/cell_codes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>

namespace {

// Keys held with these are commands of their own (Ctrl+S, Alt+F), never notes.
constexpr Qt::KeyboardModifiers kCommandModifiers
    = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

} // namespace

NoteEntry::NoteEntry(ComposerWindow& window)
    : QObject(&window)
    , m_window(window)
{
    setObjectName("NoteEntry");
    window.Tracker->installEventFilter(this);
    m_releaseWait.setSingleShot(true);
    m_releaseWait.setInterval(kRepeatWaitMs);
    connect(&m_releaseWait, &QTimer::timeout, this, [this] { endReleaseWait(); });
    // Called on the MIDI system's thread: the note is handed to the window's thread. Once the
    // port is closed no call is made any more, and a queued one dies with this object.
    m_midi.open(kMidiPortName, [this](bool on, std::int32_t note, std::int32_t) {
        QMetaObject::invokeMethod(
            this, [this, on, note] { midiNote(on, note); }, Qt::QueuedConnection);
    });
}

NoteEntry::~NoteEntry() { m_midi.close(); }

QString NoteEntry::midiState() const
{
    return QString::fromStdString(m_midi.isOpen() ? m_midi.systemName() : m_midi.why());
}

bool NoteEntry::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window.Tracker) {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (keyPress(static_cast<QKeyEvent*>(event)))
                return true;
            break;
        case QEvent::KeyRelease:
            keyRelease(static_cast<QKeyEvent*>(event));
            break;
        case QEvent::FocusOut:
            m_release.reset();
            m_releaseWait.stop();
            endPreview(); // the key's release goes elsewhere now
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool NoteEntry::keyPress(const QKeyEvent* key)
{
    ComposerWindow& w = m_window;
    if (key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown) {
        // The value stays within the bar's range; a change raises its Change event.
        w.OctaveSel->setValue(w.OctaveSel->value() + (key->key() == Qt::Key_PageUp ? 1 : -1));
        return true;
    }
    if (key->modifiers() & kCommandModifiers)
        return false;
    const std::optional<KeyNote> note = KeyNoteForKeyCode(key->nativeScanCode());
    if (!note)
        return false; // arrows, Delete and every other key as ever
    if (key->isAutoRepeat())
        return true;
    if (m_release && m_release->scanCode == key->nativeScanCode()
        && m_release->time == key->timestamp()) {
        m_release.reset(); // a repeat after all: the key is still held
        m_releaseWait.stop();
        return true;
    }
    endReleaseWait(); // another key's release is over
    enter(CellCodeForKey(*note, w.OctaveSel->value()), { false, key->nativeScanCode() });
    return true;
}

void NoteEntry::keyRelease(const QKeyEvent* key)
{
    if (key->isAutoRepeat() || !KeyNoteForKeyCode(key->nativeScanCode()))
        return;
    endReleaseWait();
    m_release = Release { key->nativeScanCode(), key->timestamp() };
    m_releaseWait.start();
}

void NoteEntry::endReleaseWait()
{
    m_releaseWait.stop();
    if (!m_release)
        return;
    const std::uint32_t scanCode = m_release->scanCode;
    m_release.reset();
    release({ false, scanCode });
}

void NoteEntry::midiNote(bool on, std::int32_t note)
{
    const Holder holder { true, static_cast<std::uint32_t>(note) };
    if (!on) {
        release(holder);
        return;
    }
    // Not while a build holds the window or a box or dialog waits for an answer.
    if (!m_window.isEnabled() || QApplication::activeModalWidget() != nullptr)
        return;
    enter(CellCodeForMidiNote(note), holder);
}

void NoteEntry::enter(std::int32_t code, Holder holder)
{
    const std::int32_t track = m_window.model().view().cursorRow;
    // The note display names the note, as the piano shows it on the way; a key-off has no name.
    if (code != kCellKeyOff)
        m_window.Label4->setText(QString::fromStdString(NoteText(code)));
    // One undo step, then the cursor moves on, also on the effects row.
    const bool entered = m_window.enterNoteAndAdvance(code);
    if (!entered || code == kCellKeyOff) {
        endPreview();
        return;
    }
    m_sounding = holder;
    emit previewNote(track + 1, code);
}

void NoteEntry::release(Holder holder)
{
    if (m_sounding == holder)
        endPreview();
}

void NoteEntry::endPreview()
{
    if (!m_sounding)
        return;
    m_sounding.reset();
    emit previewEnded();
}
