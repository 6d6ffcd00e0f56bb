// The sequencer's timeline and its VGM without listening: PSG dividers, effects on their
// ticks, samples on the DAC, FM songs sounding as their music data does, and sample import.
#include "chip_render.h"

#include "build/music_build.h"
#include "chip/effect.h"
#include "chip/grid_cell.h"
#include "chip/psg.h"
#include "chip/sample_import.h"
#include "chip/sequencer.h"
#include "player/music_file.h"
#include "player/timeline_vgm.h"
#include "song/cell_codes.h"
#include "song/module1.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sndfile.h>
#include <sys/stat.h>

#include <cmath>
#include <random>

namespace {

// The ticks at which the timeline writes `value` to `address` of the YM2612's port 0.
std::vector<std::uint32_t> TicksOf(const ChipTimeline& t, std::uint8_t address, std::uint8_t value)
{
    std::vector<std::uint32_t> ticks;
    for (const TimedWrite& w : t.writes) {
        if (w.port == ChipPort::Fm0 && w.address == address && w.value == value)
            ticks.push_back(w.tick);
    }
    return ticks;
}

// The PSG bytes of each tick from `from` to `to`.
std::vector<std::vector<std::uint8_t>> PsgBytes(
    const ChipTimeline& t, std::uint32_t from, std::uint32_t to)
{
    std::vector<std::vector<std::uint8_t>> bytes(to - from);
    for (const TimedWrite& w : t.writes) {
        if (w.port == ChipPort::Psg && w.tick >= from && w.tick < to)
            bytes[w.tick - from].push_back(w.value);
    }
    return bytes;
}

QString WriteSound(const QString& path, int format, int rate, int channels, double seconds)
{
    SF_INFO info {};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(path.toLocal8Bit().constData(), SFM_WRITE, &info);
    if (f == nullptr)
        qFatal("cannot write %s: %s", qPrintable(path), sf_strerror(nullptr));
    std::vector<float> s(
        static_cast<std::size_t>(seconds * rate) * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<float>(
            0.5 * std::sin(static_cast<double>(i / static_cast<std::size_t>(channels)) * 0.05));
    sf_writef_float(f, s.data(), static_cast<sf_count_t>(s.size()) / channels);
    sf_close(f);
    return path;
}

} // namespace

class TestChipSequencer : public QObject {
    Q_OBJECT

private slots:
    void psgDividersFollowTheFormula();
    void fmSongSoundsAsItsMusicData();
    void effectsActOnTheirTicks();
    void samplesStreamToTheDac();
    void earlierStepsCarryWhatStays();
    void effectTexts();
    void soundFilesOfEveryFormatImport();
    void brokenSoundFilesAreRefused();
};

void TestChipSequencer::psgDividersFollowTheFormula()
{
    struct Case {
        std::int32_t octave, semitone, divider;
    };
    // clock / (32 × f), f the note's equal-tempered pitch (A4 = 440 Hz), rounded.
    for (const Case c :
        { Case { 2, 9, 1017 }, Case { 4, 9, 254 }, Case { 3, 0, 855 }, Case { 7, 11, 28 } }) {
        const PsgNote note = PsgNoteDivider(c.octave, c.semitone);
        QCOMPARE(note.divider, c.divider);
        QVERIFY(note.refusal.empty());
        QVERIFY(std::abs(PsgFrequency(note.divider) - kPsgClock / (32.0 * c.divider)) < 1e-9);
    }
    for (const auto& [octave, semitone] :
        { std::pair { 2, 8 }, std::pair { 0, 0 }, std::pair { 1, 11 } }) {
        const PsgNote note = PsgNoteDivider(octave, semitone);
        QCOMPARE(note.divider, 0);
        QVERIFY(note.refusal.find("below the PSG's lowest note, A2") != std::string::npos);
    }
    QCOMPARE(PsgNoteDivider(2, 8).refusal,
        std::string("G#2 is below the PSG's lowest note, A2 (its divider would exceed 1023)"));

    // The sequencer leaves such a note out and says where it stood.
    const ChipBuild build
        = SequenceSong(OneTrackSong(TrackKind::PsgTone, 1, 2, { NoteCell(4, 0), NoteCell(1, 0) }));
    QCOMPARE(build.problems.size(), std::size_t(1));
    QCOMPARE(build.problems[0].step, 1);
    QCOMPARE(build.problems[0].reason, PsgNoteDivider(1, 0).refusal);
    // PSG 2's tone bytes: latch 1 01 0 dddd and data 00 dddddd, then its attenuation 1 01 1 0000.
    const auto bytes = PsgBytes(build.timeline, 0, 1);
    const std::int32_t d = PsgNoteDivider(4, 0).divider;
    QCOMPARE(bytes[0],
        (std::vector<std::uint8_t> { 0x9F, 0xBF, 0xDF, 0xFF,
            static_cast<std::uint8_t>(0xA0 | (d & 15)), static_cast<std::uint8_t>(d >> 4), 0xB0 }));
}

void TestChipSequencer::fmSongSoundsAsItsMusicData()
{
    // Random FM songs: the sequencer's render is sample for sample the music data file's.
    std::mt19937 random(22);
    for (int round = 0; round < 3; ++round) {
        Module1 grid;
        grid.SongLength = 40;
        grid.Song.assign(static_cast<std::size_t>(grid.SongLength) * Module1::kTracks, 0);
        for (std::int32_t step = 0; step < grid.SongLength; ++step) {
            for (std::int32_t track = 0; track < Module1::kTracks; ++track) {
                const auto roll = random() % 10;
                if (roll < 3)
                    grid.cell(track, step) = EncodeNote(static_cast<std::int32_t>(random() % 8),
                        static_cast<std::int32_t>(random() % 7), 0);
                else if (roll == 3)
                    grid.cell(track, step) = kCellKeyOff;
            }
        }
        grid.cell(0, 0) = EncodeNote(3, 0, 1);
        grid.cell(5, grid.SongLength - 1) = EncodeNote(4, 5, 1);
        const std::int32_t tempo = 1 + round * 2;
        const MusicFile file = ReadMusicFile(CompileToBytes(grid, 0, tempo));
        const Stereo classic = RenderOurs(WriteVgm(file).bytes);

        ChipSong song;
        song.ticksPerStep = tempo;
        song.steps = grid.SongLength;
        for (std::int32_t track = 0; track < Module1::kTracks; ++track) {
            ChipTrack t;
            t.channel = track;
            t.patch = -1; // the default patch
            for (std::int32_t step = 0; step < grid.SongLength; ++step)
                t.cells.push_back(ChipCellOfCode(grid.cell(track, step)));
            song.tracks.push_back(t);
        }
        const Stereo chip = RenderOurs(SongVgm(song));
        QCOMPARE(chip.left.size(), classic.left.size());
        QVERIFY(chip.left == classic.left);
        QVERIFY(chip.right == classic.right);
    }
}

void TestChipSequencer::effectsActOnTheirTicks()
{
    // FM 2 (key code 1) at 8 ticks a step: a delayed note, a cut note, a note with a volume,
    // a note delayed past its step (which never sounds).
    const ChipSong song = OneTrackSong(TrackKind::Fm, 1, 8,
        { NoteCell(4, 0, kNoVolume, { EffectKind::NoteDelay, 3 }),
            NoteCell(4, 2, kNoVolume, { EffectKind::NoteCut, 5 }), NoteCell(4, 4, 20),
            NoteCell(4, 4, kNoVolume, { EffectKind::NoteDelay, 9 }) });
    const ChipTimeline t = SequenceSong(song).timeline;
    QCOMPARE(TicksOf(t, 0x28, 0xF1), (std::vector<std::uint32_t> { 3, 8, 16 }));
    // Keyed off at the start, before the struck note of step 1 and at the cut.
    QCOMPARE(TicksOf(t, 0x28, 0x01), (std::vector<std::uint32_t> { 0, 8, 13 }));
    // The volume sets the carrier (OP4 of the sine patch, register 0x4C + 1) to TL 20 with
    // its note; a note without volume goes back to the patch's level.
    QCOMPARE(TicksOf(t, 0x4D, 20), (std::vector<std::uint32_t> { 16 }));
    QCOMPARE(TicksOf(t, 0x4D, 0), (std::vector<std::uint32_t> { 0 })); // the patch's set-up
    QCOMPARE(t.totalTicks, 32u);

    // An arpeggio on PSG 1 changes the divider every tick: note, +4, +7, note...
    const ChipTimeline arp
        = SequenceSong(OneTrackSong(TrackKind::PsgTone, 0, 6,
                           { NoteCell(5, 0, kNoVolume, { EffectKind::Arpeggio, 0x47 }) }))
              .timeline;
    const auto bytes = PsgBytes(arp, 1, 6);
    const std::int32_t notes[3] = { PsgNoteDivider(5, 0).divider, PsgNoteDivider(5, 4).divider,
        PsgNoteDivider(5, 7).divider };
    for (std::uint32_t tick = 1; tick < 6; ++tick) {
        const std::int32_t d = notes[tick % 3];
        QCOMPARE(bytes[tick - 1],
            (std::vector<std::uint8_t> {
                static_cast<std::uint8_t>(0x80 | (d & 15)), static_cast<std::uint8_t>(d >> 4) }));
    }
}

void TestChipSequencer::samplesStreamToTheDac()
{
    ChipSong song = OneTrackSong(TrackKind::Samples, 0, 6,
        { NoteCell(3, 0), {}, NoteCell(3, 2), NoteCell(3, 2), NoteCell(3, 1), KeyOffCell() });
    song.samples = { { "kick", std::vector<std::uint8_t>(1000, 0x90) },
        { "snare", std::vector<std::uint8_t>(5000, 0x70) } };
    song.kit = { { KitKey(3, 0), 0 }, { KitKey(3, 2), 1 } };
    const ChipBuild build = SequenceSong(song);
    const ChipTimeline& t = build.timeline;
    // The kick plays out (1000 bytes: 4 ticks of 295.9 bytes), the snare is cut by itself at step 3
    // and again by the key-off at step 5; C#3 has no sample.
    QCOMPARE(build.problems.size(), std::size_t(1));
    QCOMPARE(build.problems[0].reason, std::string("the drum kit has no sample for C#3"));
    QCOMPARE(t.samples.size(), std::size_t(2));
    QCOMPARE(t.dacPlays.size(), std::size_t(3));
    QCOMPARE(t.dacPlays[0].startTick, 0u);
    QCOMPARE(t.dacPlays[0].length, 1000u);
    QCOMPARE(t.dacPlays[1].startTick, 12u);
    QCOMPARE(t.dacPlays[1].length, 1775u); // 6 ticks at 7670453 / 432 bytes a second
    QCOMPARE(t.dacPlays[2].startTick, 18u);
    QCOMPARE(t.dacPlays[2].length, 3551u);
    QCOMPARE(TicksOf(t, 0x2B, 0x80), (std::vector<std::uint32_t> { 0, 12 }));
    QCOMPARE(TicksOf(t, 0x2B, 0x00), (std::vector<std::uint32_t> { 0, 4, 30 }));

    // In the VGM: one data block of both samples, a seek to each play's sample and one
    // write-and-wait command per byte played, 2 or 3 VGM samples apart.
    const VgmResult vgm = WriteTimelineVgm(t);
    QVERIFY(vgm.ok);
    const std::vector<std::uint8_t>& b = vgm.bytes;
    QCOMPARE(b[0x40], std::uint8_t(0x67));
    QCOMPARE(b[0x42], std::uint8_t(0x00));
    QCOMPARE(b[0x43] | b[0x44] << 8, 6000);
    std::size_t writes = 0;
    std::vector<std::uint32_t> seeks;
    std::uint64_t samples = 0;
    for (std::size_t at = 0x47 + 6000; at < b.size() && b[at] != 0x66;) {
        const std::uint8_t c = b[at];
        if (c == 0x52 || c == 0x53) {
            at += 3;
        } else if (c == 0x50) {
            at += 2;
        } else if (c == 0xE0) {
            seeks.push_back(b[at + 1] | b[at + 2] << 8);
            at += 5;
        } else if (c >= 0x80 && c <= 0x8F) {
            ++writes;
            samples += c & 15;
            ++at;
        } else if (c >= 0x70 && c <= 0x7F) {
            samples += (c & 15) + 1u;
            ++at;
        } else if (c == 0x62) {
            samples += 735;
            ++at;
        } else if (c == 0x61) {
            samples += b[at + 1] | b[at + 2] << 8;
            at += 3;
        } else {
            QFAIL(qPrintable(QString("unexpected command %1").arg(c, 2, 16)));
        }
    }
    QCOMPARE(seeks, (std::vector<std::uint32_t> { 0, 1000, 1000 }));
    QCOMPARE(writes, std::size_t(1000 + 1775 + 3551));
    // The song's 36 ticks after the set-up's settle wait.
    QCOMPARE(samples, kSetUpSettleSamples + std::uint64_t(36) * 735);
    QCOMPARE(vgm.totalSamples, kSetUpSettleSamples + 36u * 735);
}

void TestChipSequencer::earlierStepsCarryWhatStays()
{
    // Played from step 2, a patch change and a panning at step 0 still hold; notes before
    // step 2 do not sound.
    ChipSong song = OneTrackSong(TrackKind::Fm, 0, 4,
        { NoteCell(4, 0, kNoVolume, { EffectKind::PatchChange, 1 }),
            NoteCell(4, 0, kNoVolume, { EffectKind::Panning, 0x10 }), NoteCell(4, 2) });
    FmPatch other = SinePatch();
    other.algorithm = 7;
    song.patches.push_back(other);
    const ChipTimeline t = SequenceSong(song, 2).timeline;
    QCOMPARE(t.totalTicks, 4u);
    QCOMPARE(TicksOf(t, 0xB0, 0x07), (std::vector<std::uint32_t> { 0 }));
    QCOMPARE(TicksOf(t, 0xB4, 0x80), (std::vector<std::uint32_t> { 0 }));
    QCOMPARE(TicksOf(t, 0x28, 0xF0), (std::vector<std::uint32_t> { 0 }));
}

void TestChipSequencer::effectTexts()
{
    QCOMPARE(EffectText({ EffectKind::Arpeggio, 0x47 }), std::string("047"));
    QCOMPARE(EffectText({ EffectKind::PatchChange, 0x0A }), std::string("P0A"));
    QCOMPARE(EffectText({}), std::string("..."));
    for (int kind = 1; kind <= static_cast<int>(EffectKind::PatchChange); ++kind) {
        const Effect e { static_cast<EffectKind>(kind), static_cast<std::uint8_t>(kind * 23) };
        QCOMPARE(EffectFromText(EffectText(e)), std::optional<Effect>(e));
    }
    for (const char* bad : { "", "X12", "1G0", "12", "1234", "a12", "..." })
        QVERIFY(!EffectFromText(bad).has_value());
}

void TestChipSequencer::soundFilesOfEveryFormatImport()
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        int format;
        int rate;
        int channels;
    };
    for (const Case c : { Case { "a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 48000, 2 },
             Case { "b.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 1 },
             Case { "c.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 22050, 1 },
             Case { "d.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 32000, 2 } }) {
        const QString path = WriteSound(dir.filePath(c.name), c.format, c.rate, c.channels, 0.5);
        const SampleImport s = ImportSample(path.toStdString());
        QVERIFY2(s.ok, s.error.c_str());
        QCOMPARE(s.sample.name, std::string(c.name).substr(0, 1));
        // Half a second at the DAC's rate; the slow sine comes through at its level.
        QVERIFY(std::abs(static_cast<double>(s.sample.data.size()) - 0.5 * kDacRate) <= 2);
        const auto [low, high]
            = std::minmax_element(s.sample.data.begin() + 100, s.sample.data.end() - 100);
        QVERIFY2(
            *low <= 128 - 55 && *high >= 128 + 55 && *low >= 128 - 70 && *high <= 128 + 70, c.name);
    }
}

void TestChipSequencer::brokenSoundFilesAreRefused()
{
    QTemporaryDir dir;
    const QString good
        = WriteSound(dir.filePath("good.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 1.0);
    QFile in(good);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray wav = in.readAll();
    const auto write = [&dir](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return dir.filePath(name).toStdString();
    };
    const std::string fifo = dir.filePath("pipe.wav").toStdString();
    QCOMPARE(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        { write("notes.wav", "these are not the sounds you are looking for\n"),
            "is not a sound file this program reads" },
        { write("cut.wav", wav.left(wav.size() / 2)), "is cut short: it holds" },
        { write("header.wav", wav.left(30)), "is not a sound file this program reads" },
        { write("empty.wav", wav.left(44)), "is cut short: it holds 0 of the 16000 bytes" },
        { WriteSound(dir.filePath("silent.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 0)
                .toStdString(),
            "holds no sound" },
        { write("nothing.wav", QByteArray()), "is not a sound file this program reads" },
        { WriteSound(dir.filePath("long.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1000, 1, 61)
                .toStdString(),
            "is too long for a sample (more than 60 seconds)" },
        { fifo, "is not a sound file (not a plain file)" },
        { dir.path().toStdString(), "is not a sound file (not a plain file)" },
        { dir.filePath("missing.wav").toStdString(), "cannot be read: no such file" },
    };
    for (const Case& c : cases) {
        const SampleImport s = ImportSample(c.path);
        QVERIFY2(!s.ok, c.path.c_str());
        QVERIFY2(s.error.find(c.reason) == 0, (c.path + ": " + s.error).c_str());
        QVERIFY(s.sample.data.empty());
    }
}

QTEST_GUILESS_MAIN(TestChipSequencer)
#include "tst_chip_sequencer.moc"
