/*
 * Keeps one patch editor window per track and decides which patch a piano press sounds with.
 * Windows sit in m_windows at their track's index as guarded pointers, so a slot reads null once
 * its window is destroyed. openFor and the activation events seen by eventFilter both set
 * m_lastUsed, and patchToHear starts from it. An edited patch comes back through a callback that
 * runs a song command.
 */
#include "instrument_editing.h"

#include "composer_window.h"

#include "composer/model/song_commands.h"
#include "windows/instrument.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>

FmPatch PatchToHear(const ComposerWindow& window, int track)
{
    if (const auto* editing = window.findChild<const InstrumentEditing*>("InstrumentEditing"))
        return editing->patchToHear(track);
    return window.model().track(track).patch;
}

InstrumentEditing::InstrumentEditing(ComposerWindow& window)
    : QObject(&window)
    , m_window(window)
{
    // PatchToHear finds this object by this name; the two strings must stay the same, or it falls
    // back to the track's stored patch.
    setObjectName("InstrumentEditing");
    connect(
        window.mnuEditInstrument, &QAction::triggered, this, [this] { mnuEditInstrument_Click(); });
}

void InstrumentEditing::mnuEditInstrument_Click()
{
    // On the effects row there is no track, and so no patch to edit.
    const std::int32_t row = m_window.model().view().cursorRow;
    if (row >= 0 && row < m_window.model().trackCount())
        openFor(row);
}

Instrument* InstrumentEditing::windowFor(int track) const
{
    // A negative track becomes a huge slot here, so it fails the range check and gives null.
    const auto slot = static_cast<std::size_t>(track);
    return slot < m_windows.size() ? m_windows[slot].data() : nullptr;
}

Instrument* InstrumentEditing::openFor(int track)
{
    const auto slot = static_cast<std::size_t>(track);
    if (Instrument* open = windowFor(track)) {
        open->raise();
        open->activateWindow();
        m_lastUsed = track;
        return open;
    }
    if (m_windows.size() <= slot)
        m_windows.resize(slot + 1);
    auto* window = new Instrument(&m_window);
    window->setObjectName(QStringLiteral("Instrument_%1").arg(track));
    window->setWindowTitle(window->windowTitle() + QStringLiteral(" - Track %1").arg(track + 1));
    // The callback runs after openFor has returned, so it holds the track by value.
    window->editPatch(storedPatch(track), [this, track](const FmPatch& edited) {
        m_window.run(SongPatchCommand(m_window.model(), track, edited));
    });
    m_windows[slot] = window;
    m_lastUsed = track;
    // Without the filter, eventFilter would not see this window being activated.
    window->installEventFilter(this);
    // Beside the main window (below it when there is no room to its right), so the grid it
    // belongs to stays in sight; a few pixels down for each track open at once.
    const QRect main = m_window.frameGeometry();
    const QRect screen = m_window.screen() ? m_window.screen()->availableGeometry() : QRect();
    QPoint place(main.right() + 1, main.top() + 24 * track);
    if (!screen.isEmpty() && place.x() + window->width() > screen.right())
        place = QPoint(main.left() + 24 * track, main.bottom() + 1);
    // With room neither beside nor below, the window goes over the main one, 24 pixels further in
    // per track: 48 for track 2.
    if (!screen.isEmpty() && place.y() + window->height() > screen.bottom())
        place = QPoint(main.left() + 24 * track, main.top() + 24 * track);
    window->move(place);
    window->show();
    window->activateWindow();
    return window;
}

FmPatch InstrumentEditing::storedPatch(int track) const
{
    return m_window.model().track(track).patch;
}

FmPatch InstrumentEditing::patchToHear(int track) const
{
    // The editor used last may belong to another track than the one pressed; `track` matters only
    // for the fallback.
    if (const Instrument* editor = m_lastUsed >= 0 ? windowFor(m_lastUsed) : nullptr) {
        if (const std::optional<FmPatch> fields = editor->fieldsPatch())
            return *fields;
    }
    return storedPatch(track);
}

bool InstrumentEditing::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        for (std::size_t track = 0; track < m_windows.size(); ++track) {
            if (watched == m_windows[track])
                m_lastUsed = static_cast<int>(track);
        }
    }
    return QObject::eventFilter(watched, event);
}
