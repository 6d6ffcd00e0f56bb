#pragma once

#include <QObject>
#include <QPointer>

#include "patch/fm_patch.h"

#include <vector>

class ComposerWindow;
class Instrument;

// The composer window's instrument editor: "Open Instrument Editting Tool" (for the cursor's
// track) and a click on a track's patch caption open `Instrument` filled with that track's
// patch, titled with the track and standing beside the main window; its "OK" stores the patch
// on the track as one undo step. One window per track: asking again for a track whose window
// is open brings that window forward.
class InstrumentEditing : public QObject {
public:
    // Attaches to the composer's window, which owns it.
    explicit InstrumentEditing(ComposerWindow& window);

    // The editor of a track, opened (or brought forward) and shown.
    Instrument* openFor(int track);
    // The open editor of a track, or null.
    Instrument* windowFor(int track) const;

    // The patch a piano press on `track` is to sound: while an editor is open, the patch in
    // the fields of the one used last (unless a field is marked), else the track's.
    FmPatch patchToHear(int track) const;

    void mnuEditInstrument_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FmPatch storedPatch(int track) const;

    ComposerWindow& m_window;
    std::vector<QPointer<Instrument>> m_windows;
    int m_lastUsed = -1; // the track whose editor was opened or activated last
};

// The patch a piano press on `track` is to sound in the composer window (see
// InstrumentEditing::patchToHear).
FmPatch PatchToHear(const ComposerWindow& window, int track);
