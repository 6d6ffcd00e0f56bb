// A note key held on the real program's window sounds its note until it is let go: the program
// in composer mode on an X server, the key held with xdotool, the sound recorded from a sound
// server of the test's own.
#include "heard_notes.h"
#include "sound_server.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "audio_analysis.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kProgram = QStringLiteral(TRACKER_PATH);

QString xdotool(const QStringList& arguments)
{
    QProcess tool;
    tool.start("xdotool", arguments);
    if (!tool.waitForFinished(20000))
        return {};
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

double Loudest(std::span<const double> samples)
{
    double loudest = 0;
    for (const double s : samples)
        loudest = std::max(loudest, std::abs(s));
    return loudest;
}

} // namespace

class TestKeyPreviewWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void heldKeySoundsUntilLetGo_data();
    void heldKeySoundsUntilLetGo();

private:
    SoundServer m_server;
    QTemporaryDir m_dir;
    QProcess m_program;
};

void TestKeyPreviewWindow::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "needs an X server (run under xvfb-run)");
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    QProcessEnvironment env = m_server.environment();
    env.insert("XDG_DATA_HOME", m_dir.filePath("data")); // recovery copies stay here
    env.remove("QT_QPA_PLATFORM"); // on the X server
    m_program.setProcessEnvironment(env);
    m_program.start(kProgram, { "--composer" });
    QVERIFY(m_program.waitForStarted());
    const QString window = xdotool({ "search", "--sync", "--onlyvisible", "--name", "^Untitled" })
                               .section('\n', 0, 0);
    QVERIFY2(!window.isEmpty(), "the window did not appear");
    xdotool({ "windowfocus", "--sync", window });
    QThread::msleep(300); // the window takes the focus in
    // Octaves 4-6 on the piano: the lower letter row plays octave 4, the upper one octave 5.
    xdotool({ "key", "Prior", "Prior", "Prior", "Prior" });
}

void TestKeyPreviewWindow::cleanupTestCase()
{
    m_program.kill();
    m_program.waitForFinished(5000);
}

void TestKeyPreviewWindow::heldKeySoundsUntilLetGo_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("octave");
    QTest::addColumn<int>("letter");
    QTest::addColumn<int>("sharp");
    QTest::newRow("Z: C4") << "z" << 4 << 0 << 0;
    QTest::newRow("T: G5") << "t" << 5 << 4 << 0;
}

void TestKeyPreviewWindow::heldKeySoundsUntilLetGo()
{
    QFETCH(QString, key);
    QFETCH(int, octave);
    QFETCH(int, letter);
    QFETCH(int, sharp);
    QVERIFY2(m_server.startRecording(), qPrintable(m_server.error()));
    xdotool({ "keydown", key });
    QThread::msleep(700); // past the auto-repeat delay: held, repeating
    xdotool({ "keyup", key });
    QThread::msleep(1200); // well before a preview's longest two seconds are over
    const std::vector<double> recording = m_server.stopRecording();

    const auto onset = std::find_if(recording.begin(), recording.end(), [](double s) {
        return std::abs(s) > 0.01;
    }) - recording.begin();
    QVERIFY2(static_cast<std::size_t>(onset) < recording.size(), "nothing was heard");
    const double at = static_cast<double>(onset) / kRate;
    const double pitch = PitchOf({ octave, letter, sharp });
    // Its note, all the while the key is held (auto-repeat strikes nothing anew)...
    for (double from = 0.05; from < 0.55; from += 0.1)
        QVERIFY2(Magnitude(Part(recording, at + from, 0.1), pitch, kRate) > 1,
            qPrintable(QString("not heard %1 s after the onset").arg(from)));
    // ...and silence once it is let go and the short release is over.
    const double after = Loudest(Part(recording, at + 0.7 + 0.5, 0.4));
    QVERIFY2(after < 0.01, qPrintable(QString("still heard after the key: %1").arg(after)));
}

QTEST_GUILESS_MAIN(TestKeyPreviewWindow)
#include "tst_key_preview_window.moc"
