#pragma once

#include <QObject>
#include <QPointer>

#include <array>

class ComposerMode;
class Instrument;

// Composer mode's instrument editor: "Open Instrument Editting Tool" (for the cursor's track)
// and a click on a track's "INSTRUMENT" caption open `Instrument` filled with that track's
// patch; its "OK" stores the patch on the track as one undo step. One window per track: asking
// again for a track whose window is open brings that window forward.
class InstrumentEditing : public QObject {
public:
    // Attaches to composer mode's window; owned by `composer`.
    explicit InstrumentEditing(ComposerMode& composer);

    // The editor of track 0..5, opened (or brought forward) and shown.
    Instrument* openFor(int track);
    // The open editor of a track, or null.
    Instrument* windowFor(int track) const;

    void mnuEditInstrument_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ComposerMode& m_composer;
    std::array<QPointer<Instrument>, 6> m_windows;
};
