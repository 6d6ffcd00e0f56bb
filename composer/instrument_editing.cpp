#include "instrument_editing.h"

#include "composer_mode.h"

#include "editor/form1.h"
#include "songfile/song_patches.h"
#include "windows/instrument.h"

#include <QAction>
#include <QLabel>
#include <QMouseEvent>

FmPatch PatchToHear(ComposerMode& composer, int track)
{
    if (const auto* editing
        = dynamic_cast<const InstrumentEditing*>(composer.findChild<QObject*>("InstrumentEditing")))
        return editing->patchToHear(track);
    return composer.song().patches[static_cast<std::size_t>(track)];
}

InstrumentEditing::InstrumentEditing(ComposerMode& composer)
    : QObject(&composer)
    , m_composer(composer)
{
    setObjectName("InstrumentEditing");
    Form1& w = composer.window();
    w.mnuEditInstrument->setVisible(true);
    connect(w.mnuEditInstrument, &QAction::triggered, this, [this] { mnuEditInstrument_Click(); });
    // Installed after the window's own filter, so it sees the caption's click first.
    for (int track = 0; track < Module1::kTracks; ++track)
        w.Label2[track]->installEventFilter(this);
}

void InstrumentEditing::mnuEditInstrument_Click()
{
    // On the effects row there is no track, and so no patch to edit.
    const std::int32_t row = m_composer.window().m.CursorRow;
    if (row >= 0 && row < Module1::kTracks)
        openFor(row);
}

Instrument* InstrumentEditing::windowFor(int track) const
{
    return m_windows[static_cast<std::size_t>(track)];
}

Instrument* InstrumentEditing::openFor(int track)
{
    const auto slot = static_cast<std::size_t>(track);
    if (Instrument* open = m_windows[slot]) {
        open->raise();
        open->activateWindow();
        m_lastUsed = track;
        return open;
    }
    const FmPatch patch = storedPatch(track);
    auto* window = new Instrument(&m_composer.window());
    window->setObjectName(QStringLiteral("Instrument_%1").arg(track));
    window->editPatch(patch, [this, slot](const FmPatch& edited) {
        m_composer.changeSong([&](SongDocument& song) { SetSongPatch(song, slot, edited); });
    });
    m_windows[slot] = window;
    m_lastUsed = track;
    window->installEventFilter(this);
    window->show();
    window->activateWindow();
    return window;
}

FmPatch InstrumentEditing::storedPatch(int track) const
{
    return m_composer.song().patches[static_cast<std::size_t>(track)];
}

FmPatch InstrumentEditing::patchToHear(int track) const
{
    if (m_lastUsed >= 0) {
        if (const Instrument* editor = windowFor(m_lastUsed)) {
            if (const std::optional<FmPatch> fields = editor->fieldsPatch())
                return *fields;
        }
    }
    return storedPatch(track);
}

bool InstrumentEditing::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        for (int track = 0; track < Module1::kTracks; ++track) {
            if (watched == windowFor(track))
                m_lastUsed = track;
        }
    }
    if (event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        const Form1& w = m_composer.window();
        for (int track = 0; track < Module1::kTracks; ++track) {
            if (watched == w.Label2[track]) {
                openFor(track);
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
