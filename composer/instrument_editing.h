#pragma once

#include <QObject>
#include <QPointer>

#include "patch/fm_patch.h"

#include <array>

class ComposerMode;
class Instrument;

// Composer mode's instrument editor: "Open Instrument Editting Tool" (for the cursor's track)
// and a click on a track's "INSTRUMENT" caption open `Instrument` filled with that track's
// patch; its "OK" stores the patch on the track as one undo step. One window per track: asking
// again for a track whose window is open brings that window forward.
// The patch a piano press on `track` (0..5) is to sound in composer mode: see
// InstrumentEditing::patchToHear.
FmPatch PatchToHear(ComposerMode& composer, int track);

class InstrumentEditing : public QObject {
public:
    // Attaches to composer mode's window; owned by `composer`.
    explicit InstrumentEditing(ComposerMode& composer);

    // The editor of track 0..5, opened (or brought forward) and shown.
    Instrument* openFor(int track);
    // The open editor of a track, or null.
    Instrument* windowFor(int track) const;

    // The patch a piano press on `track` (0..5) is to sound: while an editor is open, the
    // patch in the fields of the one used last (unless a field is marked), else the track's.
    FmPatch patchToHear(int track) const;

    void mnuEditInstrument_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FmPatch storedPatch(int track) const;

    ComposerMode& m_composer;
    std::array<QPointer<Instrument>, 6> m_windows;
    int m_lastUsed = -1; // the track whose editor was opened or activated last
};
