// The piano's note preview in composer mode while the instrument editor is open: the note
// sounds the patch as it stands in the editor's fields, before "OK" stores it, heard through
// a real sound server of the test's own.
#include "../composer/composer_fixture.h"
#include "../playback/sound_server.h"
#include "../player/audio_analysis.h"

#include "composer/instrument_editing.h"
#include "patch/builtin_patches.h"
#include "playback/window/composer_playback.h"
#include "player/vgm_writer.h"
#include "songfile/song_patches.h"
#include "windows/instrument.h"

#include <QMenu>
#include <QThread>

#include <cmath>

namespace {

constexpr double kRate = 44100;

// The pitch the chip makes of a cell's note.
double pitchOfCell(std::int32_t code)
{
    static const int kSemitone[7] = { 0, 2, 4, 5, 7, 9, 11 };
    const int octave = (code - 1) / 16;
    const int letter = (code - 1) % 16 / 2;
    const int sharp = (code - 1) % 2;
    const int fnumber = kFNumbers[kSemitone[letter] + sharp];
    return fnumber * std::ldexp(1.0, octave - 1) * 7670453.0 / (144.0 * 1048576.0);
}

} // namespace

class TestPatchPreview : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pianoPreviewSoundsTheEditorsFields();

private:
    // Presses a key of the piano for half a second with the cursor on track 1; the second
    // partial's strength over the first's while the note sounds.
    double pressAndMeasure(ComposerShown& w);

    SoundServer m_server;
};

void TestPatchPreview::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    m_server.useInThisProcess();
}

double TestPatchPreview::pressAndMeasure(ComposerShown& w)
{
    PlaceCursor(*w.form, 0, 0, 0);
    w.form->activateWindow();
    if (!m_server.startRecording())
        return 0;
    PianoPointer pointer(*w.form);
    pointer.press(Qt::RightButton, WhiteKey(1, 0));
    QTest::qWait(500);
    pointer.release(Qt::RightButton, WhiteKey(1, 0));
    QTest::qWait(600);
    const std::vector<double> recording = m_server.stopRecording();
    const std::int32_t code = w.form->model().cell(0, 0);
    if (code < 1 || code >= 128) {
        qWarning("no note entered");
        return 0;
    }
    const double pitch = pitchOfCell(code);
    const std::size_t onset = OnsetOf(recording, pitch, kRate);
    if (onset + 4410 + 8820 > recording.size())
        return 0;
    const std::span<const double> held = std::span(recording).subspan(onset + 2205, 8820);
    return Magnitude(held, 2 * pitch, kRate) / Magnitude(held, pitch, kRate);
}

void TestPatchPreview::pianoPreviewSoundsTheEditorsFields()
{
    ComposerShown w;
    ComposerPlayback playback(*w.form); // goes before the window it plays
    const double piano = pressAndMeasure(w);

    auto* editing
        = dynamic_cast<InstrumentEditing*>(w.composer->findChild<QObject*>("InstrumentEditing"));
    QVERIFY(editing);
    Instrument* editor = editing->openFor(3); // any track's editor: the fields are heard
    editor->mnuBuiltIn->actions().at(5)->trigger(); // Organ, not stored
    const double organ = pressAndMeasure(w);
    QVERIFY(w.composer->song().patches == kDefaultPatches);
    editor->close();

    const QString shares = QString("second partial at %1 (track's patch), %2 (editor's fields)")
                               .arg(piano)
                               .arg(organ);
    QVERIFY2(piano > 0 && organ > 0, qPrintable(shares));
    // The organ holds its second partial (a drawbar at twice the pitch); the piano's fades.
    QVERIFY2(std::log2(organ / piano) > 1, qPrintable(shares));
}

QTEST_MAIN(TestPatchPreview)
#include "tst_patch_preview.moc"
