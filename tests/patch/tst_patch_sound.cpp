// What the patches sound like through the emulated chip: the built-in voices differ clearly
// in spectrum on the same note, and a carrier's total level sets the level heard.
#include "../player/audio_analysis.h"
#include "../player/player_test_util.h"

#include "patch/builtin_patches.h"
#include "player/music_file.h"
#include "player/vgm_writer.h"
#include "player/wav_renderer.h"

#include <QTest>

#include <cmath>

namespace {

// C3 on track 1 for 8 steps of 5 frames (0.67 s).
const char* const kOneNote = "00 00 05 0A 14 D8 41 C0 FF";

double ChipPitch(int fnumber, int block)
{
    return fnumber * std::ldexp(1.0, block - 1) * 7670453.0 / (144.0 * 1048576.0);
}

// The left channel of the note played with `patch` on track 1.
std::vector<double> Play(const FmPatch& patch)
{
    const ExactBytes bytes(BytesFromHex(kOneNote));
    SongPatches patches = kDefaultPatches;
    patches[0] = patch;
    const VgmResult vgm = WriteVgm(ReadMusicFile(bytes.span()), patches);
    std::vector<std::uint8_t> wavBytes;
    MemorySink wav(wavBytes);
    if (!RenderWav(vgm.bytes, wav).ok)
        qWarning("render failed");
    return LeftChannel(wavBytes);
}

// The strengths of the half-harmonics 1/2, 1, 3/2 .. 12 of the note from 30 ms to 330 ms,
// as shares of their sum: the shape of the spectrum, whatever the loudness.
std::vector<double> SpectrumShape(const std::vector<double>& left)
{
    const std::span<const double> part = std::span(left).subspan(1323, 13230);
    const double pitch = ChipPitch(644, 3);
    std::vector<double> shape;
    double sum = 0;
    for (int half = 1; half <= 24; ++half) {
        shape.push_back(Magnitude(part, pitch * half / 2, 44100));
        sum += shape.back();
    }
    for (double& share : shape)
        share /= sum;
    return shape;
}

double Rms(std::span<const double> samples)
{
    double sum = 0;
    for (const double s : samples)
        sum += s * s;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

} // namespace

class TestPatchSound : public QObject {
    Q_OBJECT

private slots:
    void builtInPatchesDifferInSpectrum();
    void raisingACarriersTotalLevelLowersTheLevel_data();
    void raisingACarriersTotalLevelLowersTheLevel();
};

void TestPatchSound::builtInPatchesDifferInSpectrum()
{
    const std::span<const FmPatch> patches = BuiltInPatches();
    std::vector<std::vector<double>> shapes;
    for (const FmPatch& patch : patches)
        shapes.push_back(SpectrumShape(Play(patch)));
    // Half the shares' total difference: 0 for the same shape, 1 for shapes with no partial
    // in common. Every two voices differ in at least a quarter of their partials' weight.
    for (std::size_t a = 0; a < shapes.size(); ++a) {
        for (std::size_t b = a + 1; b < shapes.size(); ++b) {
            double distance = 0;
            for (std::size_t i = 0; i < shapes[a].size(); ++i)
                distance += std::abs(shapes[a][i] - shapes[b][i]) / 2;
            const std::string pair
                = patches[a].name + " and " + patches[b].name + ": " + std::to_string(distance);
            QVERIFY2(distance > 0.25, pair.c_str());
        }
    }
}

void TestPatchSound::raisingACarriersTotalLevelLowersTheLevel_data()
{
    QTest::addColumn<int>("steps");
    QTest::addColumn<double>("ratio");
    // 0.75 dB a step: 8 steps halve the amplitude.
    QTest::newRow("8 steps, -6 dB") << 8 << 0.5;
    QTest::newRow("16 steps, -12 dB") << 16 << 0.25;
    QTest::newRow("32 steps, -24 dB") << 32 << 0.0625;
}

void TestPatchSound::raisingACarriersTotalLevelLowersTheLevel()
{
    QFETCH(int, steps);
    QFETCH(double, ratio);

    // "Brass" has one carrier, OP4 (algorithm 3).
    const FmPatch brass = BuiltInPatches()[2];
    QCOMPARE(int(brass.algorithm), 3);
    FmPatch quieter = brass;
    quieter.operators[3].totalLevel
        = static_cast<std::uint8_t>(brass.operators[3].totalLevel + steps);
    const std::vector<double> loud = Play(brass);
    const std::vector<double> soft = Play(quieter);
    const double measured
        = Rms(std::span(soft).subspan(4410, 17640)) / Rms(std::span(loud).subspan(4410, 17640));
    QVERIFY2(std::abs(std::log2(measured / ratio)) < 0.15,
        qPrintable(QString("level ratio %1, expected %2").arg(measured).arg(ratio)));
}

QTEST_APPLESS_MAIN(TestPatchSound)
#include "tst_patch_sound.moc"
