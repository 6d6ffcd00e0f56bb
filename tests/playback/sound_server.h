#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// A real PulseAudio server of the test's own, with one sink "rec" that plays nowhere and
// whose monitor records everything played to it. Programs reach it through environment().
class SoundServer {
public:
    SoundServer();
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    // Starts the server and waits until it answers; false and error() otherwise.
    bool start();
    QString error() const { return m_error; }

    // The environment that sends a program's sound to the "rec" sink of this server.
    QProcessEnvironment environment() const;
    // The same for this process (the engine under test plays from here).
    void useInThisProcess() const;

    // Records the sink's monitor into a WAV file until stopRecording().
    bool startRecording();
    // Ends the recording (a valid WAV file) and returns its left channel, -1..1.
    std::vector<double> stopRecording();

    // Stops the server (its clients lose it).
    void stop();
    // Makes the server hang (SIGSTOP), as a stuck one does, and go on again (SIGCONT).
    void hang();
    void resume();

private:
    QTemporaryDir m_dir;
    QProcess m_server;
    QProcess m_recorder;
    QString m_error;
};

// The left channel of a 16-bit stereo WAV file's data chunk, wherever the chunk stands.
std::vector<double> WavLeftChannel(const QByteArray& wav);
