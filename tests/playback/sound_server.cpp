/*
 * Runs a private PulseAudio server as a child process, records what is played to its sink and
 * turns the recording into samples. The socket, the log and the WAV file live in one temporary
 * folder, and environment() directs programs to that server. start() has to succeed before
 * startRecording(), and stopRecording() ends the recorder before it reads the file. A started
 * process may not be ready yet, so both start methods poll with pactl.
 */
#include "sound_server.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <csignal>

SoundServer::SoundServer() = default;

SoundServer::~SoundServer()
{
    // The recorder goes first, while its server is still there. The temporary folder is a member,
    // so it is removed only after this body has run.
    if (m_recorder.state() != QProcess::NotRunning) {
        m_recorder.kill();
        m_recorder.waitForFinished(3000);
    }
    stop();
}

QProcessEnvironment SoundServer::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", m_dir.path());
    // The server puts its socket at pulse/native under XDG_RUNTIME_DIR, so both variables must
    // name the same folder.
    env.insert("PULSE_SERVER", "unix:" + m_dir.filePath("pulse/native"));
    env.insert("PULSE_SINK", "rec");
    env.insert("PULSE_SOURCE", "rec.monitor");
    return env;
}

void SoundServer::useInThisProcess() const
{
    const QProcessEnvironment env = environment();
    // Has to happen before this process opens its sound connection, because the client library
    // reads the variables then.
    for (const char* name : { "XDG_RUNTIME_DIR", "PULSE_SERVER", "PULSE_SINK" })
        qputenv(name, env.value(name).toLocal8Bit());
}

bool SoundServer::start()
{
    if (!m_dir.isValid()) {
        m_error = "no temporary folder";
        return false;
    }
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_server.setProcessEnvironment(environment());
    m_server.setStandardErrorFile(m_dir.filePath("server.log"));
    // -n leaves out the default script, so only the modules named here are loaded at startup.
    // --daemonize=no keeps the server as the direct child, whose process id hang() and resume()
    // need. The idle time of -1 keeps it alive while no client is connected.
    m_server.start("pulseaudio",
        { "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit", "-L",
            "module-native-protocol-unix", "-L",
            // Without rewinds: a sink that rewinds to mix in a new stream early cannot take
            // back what its monitor has already recorded, and the new sound would be lost.
            "module-null-sink sink_name=rec norewinds=1" });
    if (!m_server.waitForStarted(5000)) {
        m_error = "pulseaudio does not start (is the package pulseaudio installed?): "
            + m_server.errorString();
        return false;
    }
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        QProcess info;
        info.setProcessEnvironment(environment());
        info.start("pactl", { "info" });
        if (!info.waitForStarted(5000)) {
            m_error = "pactl does not start (is pulseaudio-utils installed?)";
            return false;
        }
        info.waitForFinished(5000);
        if (info.exitStatus() == QProcess::NormalExit && info.exitCode() == 0)
            return true;
        if (m_server.state() == QProcess::NotRunning)
            break;
        QThread::msleep(50);
    }
    QFile log(m_dir.filePath("server.log"));
    log.open(QIODevice::ReadOnly);
    m_error = "the sound server does not answer: " + QString::fromLocal8Bit(log.readAll());
    return false;
}

bool SoundServer::startRecording()
{
    // An old recording must not pass for the new one if the recorder writes nothing.
    QFile::remove(m_dir.filePath("recorded.wav"));
    m_recorder.setProcessEnvironment(environment());
    // Two channels of 16 bits make the 4-byte frames that WavLeftChannel() steps over.
    m_recorder.start("parec",
        { "-d", "rec.monitor", "--latency-msec=20", "--file-format=wav", "--rate=44100",
            "--channels=2", "--format=s16le", m_dir.filePath("recorded.wav") });
    if (!m_recorder.waitForStarted(5000)) {
        m_error = "parec does not start (is pulseaudio-utils installed?)";
        return false;
    }
    // The recorder is connected once the server lists its stream.
    const QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        QProcess list;
        list.setProcessEnvironment(environment());
        list.start("pactl", { "list", "short", "source-outputs" });
        list.waitForFinished(5000);
        if (!list.readAllStandardOutput().trimmed().isEmpty()) {
            return true;
        }
        QThread::msleep(20);
    }
    m_error = "the recorder does not connect";
    return false;
}

std::vector<double> SoundServer::stopRecording()
{
    // Without a process the id is 0, and kill() with 0 would signal the test's own process group.
    if (m_recorder.state() == QProcess::NotRunning)
        return {};
    ::kill(static_cast<pid_t>(m_recorder.processId()), SIGINT);
    // The file is complete only once the recorder has ended, so this wait comes before the read.
    m_recorder.waitForFinished(5000);
    QFile file(m_dir.filePath("recorded.wav"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return WavLeftChannel(file.readAll());
}

// The sockets stay open, so clients meet a silent server, not a lost one. Call it only while the
// server runs, since its id is 0 otherwise.
void SoundServer::hang() { ::kill(static_cast<pid_t>(m_server.processId()), SIGSTOP); }

void SoundServer::resume() { ::kill(static_cast<pid_t>(m_server.processId()), SIGCONT); }

void SoundServer::stop()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    // A server stopped by hang() cannot act on SIGTERM, so this wait runs out. SIGKILL ends a
    // stopped process too.
    if (!m_server.waitForFinished(5000)) {
        m_server.kill();
        m_server.waitForFinished(3000);
    }
}

std::vector<double> WavLeftChannel(const QByteArray& wav)
{
    // The casts to quint8 matter where char is signed: a byte such as 0x80 would otherwise fill
    // the upper bits with ones.
    const auto le32 = [&wav](qsizetype at) {
        return static_cast<quint32>(static_cast<quint8>(wav[at]))
            | static_cast<quint32>(static_cast<quint8>(wav[at + 1])) << 8
            | static_cast<quint32>(static_cast<quint8>(wav[at + 2])) << 16
            | static_cast<quint32>(static_cast<quint8>(wav[at + 3])) << 24;
    };
    std::vector<double> left;
    // Skips "RIFF", the total size and "WAVE", 4 bytes each. With a 16-byte format chunk at 12,
    // the next chunk starts at 20 + 16 = 36 and its content at 44.
    qsizetype at = 12;
    while (at + 8 <= wav.size()) {
        const QByteArray id = wav.mid(at, 4);
        const qsizetype size = le32(at + 4);
        at += 8;
        if (id == "data") {
            // A recorder stopped early may leave the size unset: read to the end then.
            const qsizetype end = size == 0 || at + size > wav.size() ? wav.size() : at + size;
            // Each frame holds two bytes for the left channel, then two for the right, which are
            // passed over. An incomplete last frame is dropped.
            for (qsizetype i = at; i + 4 <= end; i += 4) {
                const auto value = static_cast<qint16>(
                    static_cast<quint8>(wav[i]) | static_cast<quint8>(wav[i + 1]) << 8);
                left.push_back(value / 32768.0);
            }
            break;
        }
        // Chunks are padded to an even length, so a size of 5 moves on by 6.
        at += size + (size & 1);
    }
    return left;
}
