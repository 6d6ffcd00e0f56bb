// Playback heard through a real sound server with a recording sink: ombrix-music play of a
// scale, every note at its pitch and on time; a start step; mute and solo through the
// engine; --watch playing each new build; and what happens without a sound server.
#include "audio_analysis.h"
#include "heard_notes.h"
#include "sound_server.h"
#include "strike_onset.h"

#include "build/music_build.h"
#include "playback/playback_engine.h"
#include "song/cell_codes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cmath>
#include <csignal>

namespace {

const QString kProgram = QStringLiteral(OMBRIX_MUSIC_PATH);
// Puts one note on each step of `track` (counted from 1) and a key-off on the step after the last,
// so the final note does not ring on. The eight notes of the scale thus make a song of nine steps.
// `tempo` is the number of frames a step lasts, at 60 a second: 15 gives a quarter second, 60 a
// whole one.
std::vector<std::uint8_t> Build(const std::vector<Note>& notes, int track, int tempo)
{
    Module1 song;
    song.ExtendSongToCursor(static_cast<std::int32_t>(notes.size()));
    for (std::size_t i = 0; i < notes.size(); ++i)
        song.cell(track - 1, static_cast<std::int32_t>(i))
            = EncodeNote(notes[i].octave, notes[i].letter, notes[i].sharp);
    song.cell(track - 1, static_cast<std::int32_t>(notes.size())) = kCellKeyOff;
    return CompileToBytes(song, 0, tempo);
}

// True only when the file opened and the write took every byte; a short write counts as a failure.
bool WriteFile(const QString& path, const std::vector<std::uint8_t>& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly)
        && file.write(
               reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()))
        == static_cast<qint64>(bytes.size());
}

// A build as the program makes it: written beside the file, then renamed over it.
bool ReplaceFile(const QString& path, const std::vector<std::uint8_t>& bytes)
{
    // The partial file lies in the same folder because a rename within one file system swaps the
    // name in one go: a watcher sees the old build or the new one, never half of one. std::rename
    // replaces an existing file on POSIX systems, where QFile::rename would refuse.
    const QString partial = path + ".partial";
    return WriteFile(partial, bytes) && std::rename(qPrintable(partial), qPrintable(path)) == 0;
}

struct Run {
    // Stays apart from the statuses the tests expect (0, 1 and 2), so a program that crashed
    // cannot pass for one that ended by itself.
    int status = -1;
    QString out;
    QString err;
    qint64 ms = 0;
};

// Runs the tool to its end and collects what it wrote. The time runs from before the start until
// the output has been read, so it includes the program's own start-up and not just the music.
Run RunProgram(const QStringList& arguments, const QProcessEnvironment& env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    process.start(kProgram, arguments);
    if (!process.waitForFinished(60000))
        qWarning("ombrix-music did not finish");
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardOutput()),
        QString::fromUtf8(process.readAllStandardError()), clock.elapsed() };
}

} // namespace

class TestPlaybackSound : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void playOfAScaleSoundsEveryNoteAtItsPitchOnTime();
    void playFromAStepStartsThereWithNothingBefore();
    void mutedTrackIsSilent_data();
    void mutedTrackIsSilent();
    void muteActsWhilePlaying();
    void watchPlaysAgainAfterEachBuild();
    void signalIgnoredAtStartStaysIgnored();
    void watchSurvivesItsFolderMadeAgain();
    void noSoundServerIsOneLineAndStatusOne_data();
    void noSoundServerIsOneLineAndStatusOne();
    void soundServerGoneWhilePlayingIsOneLine();
    void hungSoundServerDoesNotHoldTheStop_data();
    void hungSoundServerDoesNotHoldTheStop();
    void wrongCommandLineIsRefused_data();
    void wrongCommandLineIsRefused();

private:
    // Shared by the tests that need a working server. Those that stop or hang a server start one
    // of their own, so this one keeps running for the tests after them.
    SoundServer m_server;
    QTemporaryDir m_dir;
};

void TestPlaybackSound::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    // Points the engines created inside this test program at the server. The tool runs as a
    // separate process and gets the same server through environment() instead.
    m_server.useInThisProcess();
}

void TestPlaybackSound::playOfAScaleSoundsEveryNoteAtItsPitchOnTime()
{
    const QString path = m_dir.filePath("scale.bin");
    QVERIFY(WriteFile(path, Build(kScale, 1, 15)));
    // Recording begins before the program starts so that the first note cannot be missed. The
    // silence this puts in front does no harm, since the notes are timed from the first sound.
    QVERIFY2(m_server.startRecording(), qPrintable(m_server.error()));
    const Run run = RunProgram({ "play", path }, m_server.environment());
    // The program may end while its last sound is still on the way to the recording, so the
    // recorder runs a little longer.
    QThread::msleep(300);
    const std::vector<double> recording = m_server.stopRecording();
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    // Eight notes of a quarter second and the sound output's delay, not much more.
    QVERIFY2(run.ms >= 2000 && run.ms < 4500, qPrintable(QString::number(run.ms)));
    VerifyNotes(recording, kScale, 0.25);
}

void TestPlaybackSound::playFromAStepStartsThereWithNothingBefore()
{
    const QString path = m_dir.filePath("scale.bin");
    QVERIFY(WriteFile(path, Build(kScale, 1, 15)));
    QVERIFY2(m_server.startRecording(), qPrintable(m_server.error()));
    // Steps count from 0, so 5 is the sixth note and three notes of the scale are left.
    const Run run = RunProgram({ "play", "--from", "5", path }, m_server.environment());
    QThread::msleep(300);
    const std::vector<double> recording = m_server.stopRecording();
    QCOMPARE(run.status, 0);
    // The first sound heard is the start step's note, on time from there: the notes before
    // it are not heard at all, not even quickly.
    const std::vector<Note> rest(kScale.begin() + 5, kScale.end());
    VerifyNotes(recording, rest, 0.25);
    // Three notes last 0.75 seconds. The whole scale needs at least 2, so a tool that ran silently
    // through the skipped notes would go over this limit.
    QVERIFY2(run.ms < 2000, qPrintable(QString::number(run.ms))); // three notes' time
}

void TestPlaybackSound::mutedTrackIsSilent_data()
{
    QTest::addColumn<bool>("muteTrack2");
    QTest::addColumn<bool>("soloTrack2");
    QTest::newRow("track 2 muted: track 1 heard alone") << true << false;
    QTest::newRow("track 2 solo: track 1 silent") << false << true;
}

void TestPlaybackSound::mutedTrackIsSilent()
{
    QFETCH(bool, muteTrack2);
    QFETCH(bool, soloTrack2);
    // A4 on track 1 and E5 on track 2, together for a second.
    Module1 song;
    // Two steps of 30 frames make the one second that both notes sound.
    song.ExtendSongToCursor(2);
    song.cell(0, 0) = EncodeNote(4, 5, 0);
    song.cell(1, 0) = EncodeNote(5, 2, 0);
    const double a4 = PitchOf({ 4, 5, 0 });
    const double e5 = PitchOf({ 5, 2, 0 });

    PlaybackEngine engine;
    // In the solo row this passes false and leaves nothing muted, so there the mask comes from
    // solo alone. Both are set before play, so they must hold from the first sample.
    engine.setMuted(2, muteTrack2);
    if (soloTrack2)
        engine.solo(2);
    QVERIFY2(m_server.startRecording(), qPrintable(m_server.error()));
    QVERIFY2(engine.play(SongFromModule(song, 0, 30), 0, kDefaultPatches), engine.error().c_str());
    QTRY_VERIFY_WITH_TIMEOUT(!engine.isPlaying(), 5000);
    const std::vector<double> recording = m_server.stopRecording();
    const std::span<const double> heard = recording;
    // Muting track 2 should remove E5, and soloing it should remove A4; the other pitch has to
    // remain.
    const double silent = soloTrack2 ? a4 : e5;
    const double sounding = soloTrack2 ? e5 : a4;
    // Checked first because the next check is relative: against a recording without the expected
    // note, a hundredth of its strength would prove nothing.
    QVERIFY(Magnitude(heard, sounding, kRate) > 10);
    QVERIFY2(Magnitude(heard, silent, kRate) < 0.01 * Magnitude(heard, sounding, kRate),
        qPrintable(QString("%1 / %2")
                       .arg(Magnitude(heard, silent, kRate))
                       .arg(Magnitude(heard, sounding, kRate))));
}

void TestPlaybackSound::muteActsWhilePlaying()
{
    // E5 on track 2 held for two seconds; muted after the first.
    Module1 song;
    song.ExtendSongToCursor(2);
    song.cell(1, 0) = EncodeNote(5, 2, 0);
    const double e5 = PitchOf({ 5, 2, 0 });
    PlaybackEngine engine;
    QVERIFY2(m_server.startRecording(), qPrintable(m_server.error()));
    QVERIFY2(engine.play(SongFromModule(song, 0, 60), 0, kDefaultPatches), engine.error().c_str());
    // Waits on the engine's count of seconds heard, not on a fixed sleep, so a slow start of the
    // sound output does not move the mute to an earlier point of the note.
    QTRY_VERIFY_WITH_TIMEOUT(engine.heardSeconds() >= 1.0, 5000);
    engine.setMuted(2, true);
    QVERIFY(engine.isMuted(2));
    QTRY_VERIFY_WITH_TIMEOUT(!engine.isPlaying(), 5000);
    const std::vector<double> recording = m_server.stopRecording();
    // The recording began before playback, so its own zero says nothing about the note. The first
    // sample above the threshold marks the note's start, and the windows below are measured from
    // it.
    const std::size_t start = FirstSound(recording, 0.01);
    const double at = static_cast<double>(start) / kRate;
    // Covers 0.5 to 0.8 seconds into the note, well before the mute at about 1.0.
    const double before = Magnitude(Part(recording, at + 0.5, 0.3), e5, kRate);
    // Covers 1.4 to 1.8 seconds. That leaves the mute 0.4 seconds to come through sound already
    // buffered, and it ends before the note would stop at 2.0, so silence here is due to the mute.
    const double after = Magnitude(Part(recording, at + 1.4, 0.4), e5, kRate);
    QVERIFY2(after < 0.01 * before, qPrintable(QString("%1 then %2").arg(before).arg(after)));
}

void TestPlaybackSound::watchPlaysAgainAfterEachBuild()
{
    const QString path = m_dir.filePath("watched.bin");
    const std::vector<Note> first = { { 4, 5, 0 } }; // A4
    const std::vector<Note> second = { { 5, 2, 0 } }; // E5
    QVERIFY(WriteFile(path, Build(first, 1, 30)));
    QVERIFY2(m_server.startRecording(), qPrintable(m_server.error()));
    QProcess process;
    process.setProcessEnvironment(m_server.environment());
    process.start(kProgram, { "play", "--watch", path });
    QVERIFY(process.waitForStarted());
    QByteArray out;
    QByteArray err;
    // Reading the process empties its buffer, so each call appends the new text to `out` and
    // counts over everything so far. That lets the check be repeated until the count is reached,
    // even when the output comes in pieces.
    const auto plays = [&] { return (out += process.readAllStandardOutput()).count("playing"); };
    const auto said
        = [&](const char* what) { return (err += process.readAllStandardError()).contains(what); };
    QTRY_COMPARE_WITH_TIMEOUT(plays(), 1, 5000);
    QThread::msleep(1500); // the first build is heard to its end

    // A broken file in place: said once, and the watch goes on.
    QVERIFY(ReplaceFile(path, { 0x00, 0x00 }));
    // Waits for the complaint before the next build goes in, so that the broken file is really
    // seen and not replaced before the tool has looked at it.
    QTRY_VERIFY_WITH_TIMEOUT(said("waiting for the next build"), 5000);
    QVERIFY(process.state() == QProcess::Running);

    QVERIFY(ReplaceFile(path, Build(second, 1, 30)));
    QTRY_COMPARE_WITH_TIMEOUT(plays(), 2, 5000);
    QThread::msleep(1500);
    ::kill(static_cast<pid_t>(process.processId()), SIGINT);
    QVERIFY(process.waitForFinished(5000));
    // A process killed by a signal is reported as a crash. NormalExit with status 0 therefore
    // means the tool caught the SIGINT and ended by itself.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    // Reads what was left in the pipe after the end: still two plays, so the broken file was never
    // announced as playing.
    QCOMPARE(plays(), 2);
    QCOMPARE(err.count('\n'), 1);
    const std::vector<double> recording = m_server.stopRecording();

    // A4 first, then E5, each struck once.
    const std::size_t start = FirstSound(recording, 0.01);
    QVERIFY(start < recording.size());
    const double at = static_cast<double>(start) / kRate;
    const double a4 = PitchOf(first[0]);
    const double e5 = PitchOf(second[0]);
    // Skips the first 0.05 seconds, where the strike blurs the pitch, and stays inside the half
    // second that the note lasts (30 frames).
    const std::span<const double> firstPart = Part(recording, at + 0.05, 0.4);
    QVERIFY(Magnitude(firstPart, a4, kRate) > 10 * Magnitude(firstPart, e5, kRate));
    // A4 is over half a second after its start, and the wait above keeps E5 from coming before
    // about 1.5 seconds, so a search from 1.2 on finds the second note and not the rest of the
    // first.
    const std::size_t next = FirstSound(
        std::span<const double>(recording).subspan(start + static_cast<std::size_t>(1.2 * kRate)),
        0.01);
    // `next` counts from the start of the subspan, so the 1.2 seconds skipped are added back: with
    // `at` 0.3 and a sound 0.6 seconds into the subspan, E5 starts at 2.1.
    const double nextAt = at + 1.2 + static_cast<double>(next) / kRate;
    const std::span<const double> secondPart = Part(recording, nextAt + 0.05, 0.4);
    QVERIFY2(!secondPart.empty(), "the new build was not heard");
    QVERIFY(Magnitude(secondPart, e5, kRate) > 10 * Magnitude(secondPart, a4, kRate));
}

// Started with Ctrl-C ignored (as a background job is), the tool keeps ignoring it: it plays on
// and takes the next build; SIGTERM still stops it cleanly.
void TestPlaybackSound::signalIgnoredAtStartStaysIgnored()
{
    const QString path = m_dir.filePath("ignoring.bin");
    QVERIFY(WriteFile(path, Build({ { 4, 5, 0 } }, 1, 30)));
    QProcess process;
    process.setProcessEnvironment(m_server.environment());
    // Runs in the child between fork and exec. An ignored signal stays ignored across exec, while
    // a handler would be reset, so the tool starts with SIGINT already ignored, as a shell's
    // background job does.
    process.setChildProcessModifier([] { ::signal(SIGINT, SIG_IGN); });
    process.start(kProgram, { "play", "--watch", path });
    QVERIFY(process.waitForStarted());
    QByteArray out;
    const auto plays = [&] { return (out += process.readAllStandardOutput()).count("playing"); };
    QTRY_COMPARE_WITH_TIMEOUT(plays(), 1, 5000);

    ::kill(static_cast<pid_t>(process.processId()), SIGINT);
    // The tool handles the new build only after the signal was delivered to it.
    QVERIFY(ReplaceFile(path, Build({ { 5, 2, 0 } }, 1, 30)));
    // A second play is the proof: it can only come from a tool that is still alive and watching
    // after the SIGINT.
    QTRY_COMPARE_WITH_TIMEOUT(plays(), 2, 5000);
    QVERIFY(process.state() == QProcess::Running);

    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    QVERIFY(process.waitForFinished(5000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
}

// A build script that cleans by removing the whole folder and making it again: the watch says
// so, follows the new folder and plays its next build.
void TestPlaybackSound::watchSurvivesItsFolderMadeAgain()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("build");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + "/song.bin";
    QVERIFY(WriteFile(path, Build({ { 4, 5, 0 } }, 1, 30)));
    QProcess process;
    process.setProcessEnvironment(m_server.environment());
    process.start(kProgram, { "play", "--watch", path });
    QVERIFY(process.waitForStarted());
    QByteArray out;
    QByteArray err;
    const auto plays = [&] { return (out += process.readAllStandardOutput()).count("playing"); };
    const auto said
        = [&](const char* what) { return (err += process.readAllStandardError()).contains(what); };
    QTRY_COMPARE_WITH_TIMEOUT(plays(), 1, 5000);

    QVERIFY(QDir(folder).removeRecursively());
    // The folder is made again only after the tool has noticed the loss. Otherwise both changes
    // could go by as one and the message might never come.
    QTRY_VERIFY_WITH_TIMEOUT(said("its folder is gone; watching for it to come back"), 5000);
    QVERIFY(QDir().mkpath(folder));
    // The new build waits for this message, so it arrives when the new folder is already being
    // watched.
    QTRY_VERIFY_WITH_TIMEOUT(said("its folder is back; watching it again"), 5000);
    QVERIFY(ReplaceFile(path, Build({ { 5, 2, 0 } }, 1, 30)));
    QTRY_COMPARE_WITH_TIMEOUT(plays(), 2, 5000);

    ::kill(static_cast<pid_t>(process.processId()), SIGINT);
    QVERIFY(process.waitForFinished(5000));
    QCOMPARE(process.exitCode(), 0);
    // One line for the folder going and one for its return; the waiting in between prints nothing
    // more.
    QCOMPARE(err.count('\n'), 2);
}

void TestPlaybackSound::noSoundServerIsOneLineAndStatusOne_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("play") << QStringList { "play" };
    // A missing server ends the watch as well: it must give up with status 1 and not wait for a
    // next build.
    QTest::newRow("play --watch") << QStringList { "play", "--watch" };
    QTest::newRow("play --from 3") << QStringList { "play", "--from", "3" };
}

void TestPlaybackSound::noSoundServerIsOneLineAndStatusOne()
{
    QFETCH(QStringList, arguments);
    const QString path = m_dir.filePath("scale.bin");
    QVERIFY(WriteFile(path, Build(kScale, 1, 15)));
    QProcessEnvironment env = m_server.environment();
    // Replaces the server's address in a copy of the environment with a socket path in the test's
    // folder where nothing listens. The rest of the environment stays as in the other tests.
    env.insert("PULSE_SERVER", "unix:" + m_dir.filePath("no-server-here"));
    const Run run = RunProgram(arguments << path, env);
    QCOMPARE(run.status, 1);
    // Nothing on standard output: the tool must not announce that it is playing before the sound
    // output is open.
    QCOMPARE(run.out, QString());
    QCOMPARE(run.err,
        "ombrix-music: " + path
            + ": cannot play: no sound server answers (PulseAudio or PipeWire's PulseAudio "
              "service)\n");
    QVERIFY(run.ms < 3000);
}

void TestPlaybackSound::soundServerGoneWhilePlayingIsOneLine()
{
    // A server of its own, stopped under the playing program.
    SoundServer doomed;
    QVERIFY2(doomed.start(), qPrintable(doomed.error()));
    const QString path = m_dir.filePath("long.bin");
    // At 60 frames a step the eight notes last eight seconds, so the server stopped after one
    // second goes away in the middle of the song.
    QVERIFY(WriteFile(path, Build(kScale, 1, 60)));
    QProcess process;
    process.setProcessEnvironment(doomed.environment());
    process.start(kProgram, { "play", path });
    QVERIFY(process.waitForStarted());
    QThread::msleep(1000);
    doomed.stop();
    QVERIFY(process.waitForFinished(5000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(err.count('\n'), 1);
    // Only the start of the line is fixed; what follows "failed" is left open.
    QVERIFY2(
        err.startsWith("ombrix-music: " + path + ": the sound output failed"), qPrintable(err));
}

void TestPlaybackSound::hungSoundServerDoesNotHoldTheStop_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("Ctrl-C") << int(SIGINT);
    QTest::newRow("SIGTERM") << int(SIGTERM);
}

// A server that hangs (here stopped with SIGSTOP) must not keep the tool from stopping: it
// gives up on the stream and ends, while the server still hangs.
void TestPlaybackSound::hungSoundServerDoesNotHoldTheStop()
{
    QFETCH(int, signal);
    SoundServer stuck;
    QVERIFY2(stuck.start(), qPrintable(stuck.error()));
    // Declared after `stuck`, so it runs before that server is destroyed, also when a failed check
    // leaves the test early. A stopped process does not act on a request to end until it is
    // continued.
    const auto resume = qScopeGuard([&] { stuck.resume(); });
    const QString path = m_dir.filePath("long.bin");
    QVERIFY(WriteFile(path, Build(kScale, 1, 60)));
    QProcess process;
    process.setProcessEnvironment(stuck.environment());
    process.start(kProgram, { "play", "--watch", path });
    QVERIFY(process.waitForStarted());
    QByteArray out;
    // The server is hung only once the tool says it is playing; hanging it earlier would test the
    // connecting and not the stop.
    QTRY_VERIFY2_WITH_TIMEOUT((out += process.readAllStandardOutput()).contains("playing"),
        qPrintable(process.readAllStandardError()), 5000);
    stuck.hang();
    ::kill(static_cast<pid_t>(process.processId()), signal);
    // The result is kept and checked further down, so that a tool that is still waiting is killed
    // before the failed check leaves the test.
    const bool ended = process.waitForFinished(20000);
    if (!ended)
        process.kill();
    QVERIFY2(ended, "the tool waited for the hung server");
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
}

void TestPlaybackSound::wrongCommandLineIsRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // Status 2 stands for a command line that is wrong in itself, status 1 for a proper one whose
    // file or start step cannot be used. {in} and {dir} are filled in by the test.
    QTest::newRow("no file") << QStringList { "play" } << 2
                             << "ombrix-music: play needs a music data file (try --help)";
    QTest::newRow("--from without a step") << QStringList { "play", "{in}",
        "--from" } << 2 << "ombrix-music: option --from needs a step number (try --help)";
    QTest::newRow("--from with a word")
        << QStringList { "play", "--from", "two", "{in}" } << 2
        << "ombrix-music: option --from needs a step number, not \"two\" (try --help)";
    QTest::newRow("--from=-1") << QStringList { "play", "--from=-1", "{in}" } << 2
                               << "ombrix-music: option --from needs a step number, not \"-1\" "
                                  "(try --help)";
    QTest::newRow("--watch for another command") << QStringList { "list", "--watch",
        "{in}" } << 2 << "ombrix-music: --watch is only for play (try --help)";
    // Eight notes and the key-off are steps 0 to 8, so 9 is the first step refused.
    QTest::newRow("--from past the end") << QStringList { "play", "--from=9",
        "{in}" } << 1 << "ombrix-music: {in}: step 9 is past the song's end (it has 9 steps)";
    QTest::newRow("not music data")
        << QStringList { "play", "{dir}" } << 1 << "ombrix-music: {dir}: is a directory";
}

void TestPlaybackSound::wrongCommandLineIsRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    const QString path = m_dir.filePath("scale.bin");
    QVERIFY(WriteFile(path, Build(kScale, 1, 15)));
    // replaceInStrings changes the list in place and returns it, so the calls can be chained. The
    // message gets the same paths, because the tool names the file as it was given.
    arguments.replaceInStrings("{in}", path).replaceInStrings("{dir}", m_dir.path());
    message.replace("{in}", path).replace("{dir}", m_dir.path());
    const Run run = RunProgram(arguments, m_server.environment());
    QCOMPARE(run.status, status);
    QCOMPARE(run.out, QString());
    QCOMPARE(run.err, message + "\n");
}

QTEST_GUILESS_MAIN(TestPlaybackSound)
#include "tst_playback_sound.moc"
