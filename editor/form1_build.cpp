// The "Build Music Data!" command: settles the Intro and Tempo fields, then compiles the song
// into output.bin in the program's folder through the window's packed writer.
#include "form1.h"

#include "build/build_settings.h"
#include "build/music_build.h"
#include "build/program_folder.h"
#include "editor/main_window_look.h"
#include "output/remove_on_signal.h"
#include "output/signal_pipe.h"
#include "windows/button_icons.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <optional>

namespace {

// The signals that ask the program to end: they close the window as its close box would. During
// a build that drops the unfinished file, and an older output.bin stays.
constexpr std::array<int, 3> kCloseSignals { SIGTERM, SIGINT, SIGHUP };

QPointer<QSocketNotifier> g_closeNotifier;

// For the time of one build: the close signals are the build's, whoever handled them before
// (one ignored, as under nohup, stays ignored), and are put back at its end. The pipe's notifier
// rests meanwhile: the build asks the flag once a step, at no cost to its event processing.
class CloseSignalsDuringBuild {
public:
    CloseSignalsDuringBuild()
    {
        // A signal from before the build still waits in the pipe for the notifier.
        ForgetArrivedSignals();
        if (g_closeNotifier)
            g_closeNotifier->setEnabled(false);
        m_signals.emplace(kCloseSignals, true);
    }
    ~CloseSignalsDuringBuild()
    {
        m_signals.reset();
        // A signal after take() waits in the pipe for the notifier.
        if (g_closeNotifier)
            g_closeNotifier->setEnabled(true);
    }
    CloseSignalsDuringBuild(const CloseSignalsDuringBuild&) = delete;
    CloseSignalsDuringBuild& operator=(const CloseSignalsDuringBuild&) = delete;

    static bool arrived() { return SignalArrived(); }
    // Whether a close signal came, which the build then acts on; it is not acted on twice.
    static bool take()
    {
        const bool came = arrived();
        if (came)
            DrainSignalPipe();
        return came;
    }

private:
    std::optional<SignalsToPipe> m_signals;
};

} // namespace

void WatchCloseSignals(QWidget* window)
{
    if (g_closeNotifier)
        return; // the first window keeps them
    const int pipe = SignalPipeReadEnd();
    if (pipe < 0)
        return;
    g_closeNotifier = new QSocketNotifier(pipe, QSocketNotifier::Read, window);
    QObject::connect(g_closeNotifier, &QSocketNotifier::activated, window, [window] {
        const QPointer<QWidget> closing = window;
        window->setProperty(kClosingSignal, DrainSignalPipe());
        window->close();
        if (closing)
            closing->setProperty(kClosingSignal, QVariant());
    });
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // Ignored (nohup) stays ignored; a handler someone else set stays theirs.
    SignalsToPipe(kCloseSignals, false).keep();
}

void Form1::mnuBuildMusic_Click()
{
    // A menu command leaves the focus where it was, but disabling the window takes it from its
    // control, and the Tempo field losing it would be held to 1..64 before its text is read.
    // So the focus goes the way a menu takes it, and comes back once the box is answered.
    const QPointer<QWidget> focused = focusWidget();
    if (focused)
        setFocus(Qt::PopupFocusReason);
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);

    // The fields, settled as every build settles them; the Tempo field shows each rewrite.
    const std::int32_t intro = BuildIntro(Text1->text().toStdString());
    std::string tempoText = Text3->text().toStdString();
    const double tempo = SettleBuildTempo(
        tempoText, [this](const std::string& text) { SetTextIfDiffers(Text3, text); });

    OutError error;
    bool closed = false;
    {
        const CloseSignalsDuringBuild closeSignals;
        // Composer mode may name the file; the classic program always writes output.bin beside
        // the executable.
        const std::string folder = m_buildFile.isEmpty() ? ProgramFolder() : std::string();
        const std::string path = m_buildFile.isEmpty()
            ? folder + "/" + kOutputFileName
            : QFile::encodeName(m_buildFile).toStdString();
        if (m_buildFile.isEmpty() && folder.empty()) {
            error = OutError::Make("create", kOutputFileName, ENOENT);
        } else {
            // The window closing during the build drops the output (Form_Unload), which ends it.
            // Any other signal that ends the program removes the unfinished file first.
            const RemoveOnSignal cleanup(kCloseSignals);
            error = BuildMusicFile(
                writer, m, path, intro, tempo,
                [](std::int32_t) { QCoreApplication::processEvents(); },
                [this] { return writer.OutFileNo == 0 || CloseSignalsDuringBuild::arrived(); });
        }
        closed = CloseSignalsDuringBuild::take() || error.code == ECANCELED;
    }
    if (closed) {
        QApplication::restoreOverrideCursor();
        if (isVisible())
            close(); // a close signal after the last step: the file is complete, the window goes
        return;
    }
    setEnabled(true);
    QApplication::restoreOverrideCursor();

    QMessageBox box(this);
    box.setStandardButtons(QMessageBox::Ok);
    UseKeptButtonIcons(box);
    if (error.failed()) {
        box.setIcon(QMessageBox::Critical);
        box.setWindowTitle("Build failed");
        box.setText(
            QString::fromStdString("The music file could not be written.\r\n" + error.message));
    } else {
        box.setIcon(QMessageBox::NoIcon);
        box.setWindowTitle("YAY!");
        box.setText("Great!\r\nYour music file has been successfully compiled :D!\r\nBuild "
                    "Filename: "
            + (m_buildFile.isEmpty() ? QString(kOutputFileName) : m_buildFile));
    }
    box.exec();
    if (focused)
        focused->setFocus(Qt::OtherFocusReason);
}
