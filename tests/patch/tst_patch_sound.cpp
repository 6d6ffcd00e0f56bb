// What the patches sound like through the emulated chip: the built-in voices differ clearly
// in spectrum on the same note, and a carrier's total level sets the level heard.
#include "../chip/chip_render.h"
#include "../player/audio_analysis.h"
#include "../player/player_test_util.h"

#include "../test_files.h"

#include "patch/builtin_patches.h"
#include "patch/patch_file.h"
#include "patch/patch_formats.h"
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

// The VGM of the note played with `patch` on track 1.
std::vector<std::uint8_t> OneNoteVgm(const FmPatch& patch)
{
    const ExactBytes bytes(BytesFromHex(kOneNote));
    SongPatches patches = kDefaultPatches;
    patches[0] = patch;
    return WriteVgm(ReadMusicFile(bytes.span()), patches).bytes;
}

// The left channel of the note played with `patch` on track 1.
std::vector<double> Play(const FmPatch& patch)
{
    const std::vector<std::uint8_t> vgm = OneNoteVgm(patch);
    std::vector<std::uint8_t> wavBytes;
    MemorySink wav(wavBytes);
    if (!RenderWav(vgm, wav, {}, kSetUpSettleSamples).ok) // from the song's time 0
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

// The level of the note with `patch` from 0.1 s to 0.5 s, where every voice here is held.
double HeldLevel(const FmPatch& patch)
{
    const std::vector<double> left = Play(patch);
    return Rms(std::span(left).subspan(4410, 17640));
}

// C3's pitch as the note above plays it.
const double kC3 = ChipPitch(644, 3);

// A DMP file (version 11, algorithm `algorithm`) whose block b has MUL b + 1 and holds the
// only operator at full level; the others are at TL 127, silent. DT 3 is no detune.
std::vector<std::uint8_t> DmpWithOneLoudBlock(int algorithm, int loudBlock)
{
    std::vector<std::uint8_t> bytes = { 11, 2, 1, 0, 0, static_cast<std::uint8_t>(algorithm), 0 };
    for (int block = 0; block < 4; ++block) {
        const std::uint8_t level = block == loudBlock ? 0 : 127;
        // MUL, TL, AR, D1R, SL, RR, AM, RS, DT, D2R, SSG-EG
        const std::uint8_t op[] = { std::uint8_t(block + 1), level, 31, 0, 0, 15, 0, 0, 3, 0, 0 };
        bytes.insert(bytes.end(), std::begin(op), std::end(op));
    }
    return bytes;
}

} // namespace

class TestPatchSound : public QObject {
    Q_OBJECT

private slots:
    void builtInPatchesDifferInSpectrum();
    void raisingACarriersTotalLevelLowersTheLevel_data();
    void raisingACarriersTotalLevelLowersTheLevel();
    void dmpOperatorsSoundWhereTheChipPutsThem_data();
    void dmpOperatorsSoundWhereTheChipPutsThem();
#ifdef TOT_SHARED_PATCHES
    void fiddleSoundsInRegisterOrder();
#endif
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

void TestPatchSound::dmpOperatorsSoundWhereTheChipPutsThem_data()
{
    QTest::addColumn<int>("algorithm");
    QTest::addColumn<int>("block");
    QTest::addColumn<bool>("heard"); // the block's operator is a carrier of the algorithm
    // Blocks are OP1, OP3, OP2, OP4. Algorithms 0-3 have the one carrier OP4, 4 has OP2 and
    // OP4, 5 and 6 OP2, OP3 and OP4, 7 all four.
    auto row = [](int algorithm, int block, const char* op, bool heard) {
        QTest::addRow("ALG %d, block %d is %s: %s", algorithm, block, op,
            heard ? "heard" : "a modulator, silent")
            << algorithm << block << heard;
    };
    row(4, 1, "OP3", false); // as OP1..OP4 it would be OP2, a carrier
    row(4, 2, "OP2", true); // as OP1..OP4, OP3: a modulator
    row(4, 3, "OP4", true);
    row(4, 0, "OP1", false);
    row(0, 3, "OP4", true);
    row(0, 2, "OP2", false);
    row(1, 1, "OP3", false);
    row(5, 1, "OP3", true);
    row(7, 2, "OP2", true);
}

void TestPatchSound::dmpOperatorsSoundWhereTheChipPutsThem()
{
    QFETCH(int, algorithm);
    QFETCH(int, block);
    QFETCH(bool, heard);
    const std::vector<std::uint8_t> bytes = DmpWithOneLoudBlock(algorithm, block);
    const ExactBytes exact(bytes);
    const PatchDecode read = DecodeDmp(exact.span());
    QVERIFY2(read.ok(), read.fault.c_str());
    const std::vector<double> left = Play(read.patch);
    const std::span<const double> held = std::span(left).subspan(4410, 17640);
    const double level = Rms(held);
    if (!heard) {
        QVERIFY2(level < 1e-3, qPrintable(QString("level %1").arg(level)));
        return;
    }
    QVERIFY2(level > 0.05, qPrintable(QString("level %1").arg(level)));
    // The pitch is the loud block's own multiple of the note: its fields, on that operator.
    const double multiple = block + 1;
    const double strongest = StrongestFrequency(held, 44100, kC3 / 2, kC3 * 6);
    QVERIFY2(std::abs(Cents(strongest, kC3 * multiple)) < 5,
        qPrintable(
            QString("strongest partial %1 Hz, expected %2").arg(strongest).arg(kC3 * multiple)));
}

#ifdef TOT_SHARED_PATCHES
void TestPatchSound::fiddleSoundsInRegisterOrder()
{
    // Its blocks read as OP1..OP4 put both carriers (OP2, OP4) at TL 127: silence.
    const PatchFileRead read = ReadPatchFile(SharedPatchFile("fiddle.dmp").toStdString());
    QVERIFY2(read.ok, read.error.c_str());
    const double level = HeldLevel(read.patch);
    QVERIFY2(level > 0.05, qPrintable(QString("level %1").arg(level)));

    const QByteArray bytes = ReadFile(SharedPatchFile("fiddle.dmp"));
    const std::vector<std::uint8_t> raw(bytes.begin(), bytes.end());
    const ExactBytes exact(raw);
    const PatchDecode asNumbered = DecodeEarlierDmp(exact.span());
    QVERIFY2(asNumbered.ok(), asNumbered.fault.c_str());
    QCOMPARE(HeldLevel(asNumbered.patch), 0.0);
}
#endif

QTEST_APPLESS_MAIN(TestPatchSound)
#include "tst_patch_sound.moc"
