// "Play Song" in composer mode as a user starts it: the real program on an X server, the F5
// key pressed on its window, the sound recorded from the sound server's sink; and Escape
// stopping it.
#include "heard_notes.h"
#include "sound_server.h"

#include "song/cell_codes.h"
#include "songfile/song_file.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "audio_analysis.h"

namespace {

const QString kProgram = QStringLiteral(TRACKER_PATH);

// Runs xdotool; its standard output, trimmed.
QString RunXdotool(const QStringList& arguments)
{
    QProcess tool;
    tool.start("xdotool", arguments);
    if (!tool.waitForFinished(20000))
        return {};
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

} // namespace

class TestPlaySongWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void playSongKeySoundsTheScale();
    void escapeStopsPlaying();

private:
    SoundServer m_server;
    QTemporaryDir m_dir;
    QProcess m_program;
    QString m_window;
};

void TestPlaySongWindow::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "needs an X server (run under xvfb-run)");
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    // The scale on track 1, a quarter second a step, keyed off after its last note.
    SongDocument song;
    song.tempo = "15";
    song.resize(static_cast<std::int32_t>(kScale.size()) + 1);
    for (std::size_t i = 0; i < kScale.size(); ++i)
        song.cell(0, static_cast<std::int32_t>(i))
            = EncodeNote(kScale[i].octave, kScale[i].letter, kScale[i].sharp);
    song.cell(0, static_cast<std::int32_t>(kScale.size())) = kCellKeyOff;
    QFile file(m_dir.filePath("scale.ombrix"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(WriteSongFile(song)));
}

void TestPlaySongWindow::init()
{
    QProcessEnvironment env = m_server.environment();
    env.insert("XDG_CONFIG_HOME", m_dir.filePath("config")); // recovery copies stay here
    env.remove("QT_QPA_PLATFORM"); // on the X server
    m_program.setProcessEnvironment(env);
    m_program.start(kProgram, { "--composer", m_dir.filePath("scale.ombrix") });
    QVERIFY(m_program.waitForStarted());
    m_window = RunXdotool({ "search", "--sync", "--onlyvisible", "--name", "scale" })
                   .section('\n', 0, 0);
    QVERIFY2(!m_window.isEmpty(), "the window did not appear");
    RunXdotool({ "windowfocus", "--sync", m_window });
    QThread::msleep(300); // the window takes the focus in
}

void TestPlaySongWindow::cleanup()
{
    m_program.kill();
    m_program.waitForFinished(5000);
}

void TestPlaySongWindow::playSongKeySoundsTheScale()
{
    QVERIFY2(m_server.startRecording(), qPrintable(m_server.error()));
    RunXdotool({ "key", "F5" });
    QThread::msleep(2800); // eight notes of a quarter second, and the output's delay
    const std::vector<double> recording = m_server.stopRecording();
    VerifyNotes(recording, kScale, 0.25);
}

void TestPlaySongWindow::escapeStopsPlaying()
{
    QVERIFY2(m_server.startRecording(), qPrintable(m_server.error()));
    RunXdotool({ "key", "F5" });
    QThread::msleep(700);
    RunXdotool({ "key", "Escape" });
    QThread::msleep(1500);
    const std::vector<double> recording = m_server.stopRecording();
    const std::size_t start = std::find_if(recording.begin(), recording.end(), [](double s) {
        return std::abs(s) > 0.01;
    }) - recording.begin();
    QVERIFY2(start < recording.size(), "nothing was heard");
    const double at = static_cast<double>(start) / kRate;
    // Heard at first; from a little after the key on, silent (G4 and later never sound).
    QVERIFY(Magnitude(Part(recording, at, 0.2), PitchOf(kScale[0]), kRate) > 1);
    const std::span<const double> after = Part(recording, at + 1.1, 1.0);
    double loudest = 0;
    for (const double s : after)
        loudest = std::max(loudest, std::abs(s));
    QVERIFY2(loudest < 0.01, qPrintable(QString("still heard: %1").arg(loudest)));
}

QTEST_GUILESS_MAIN(TestPlaySongWindow)
#include "tst_play_song_window.moc"
