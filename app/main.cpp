#include "command_line.h"
#include "window_system_guard.h"

#include "composer/composer_window.h"
#include "editor/form1.h"
#include "output/byte_sink.h"
#include "playback/window/composer_playback.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    // The command line is read before any window system is asked for, so that --help,
    // --version and a wrong argument work without a display.
    const CommandLine commandLine
        = ReadCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    switch (commandLine.action) {
    case CommandLine::Action::Help:
        std::fputs(UsageText().c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case CommandLine::Action::Version:
        std::fputs(VersionText().c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case CommandLine::Action::Wrong:
        std::fprintf(stderr, "%s\n", commandLine.message.c_str());
        return kExitWrongCommandLine;
    case CommandLine::Action::Start:
        break;
    }

    // A song file is read before any window. One that cannot be read is told on standard
    // error; where a window can show, the reason also comes in a box over an empty song (a
    // double-click starts the program without a terminal), otherwise it is refused like a
    // wrong argument.
    const QString songFile = QString::fromStdString(commandLine.options.songFile);
    ComposerWindow::OpenedFile opened;
    std::string refusal;
    if (!songFile.isEmpty()) {
        opened = ComposerWindow::readFile(songFile);
        if (!opened.ok)
            refusal = std::string(kProgramName) + ": cannot read "
                + QuotedName(songFile.toStdString()) + ": " + opened.problem.toStdString();
    }

    // Qt sees the program's name only: a song file named like one of Qt's own options
    // ("-reverse", "-style") stays a song file.
    int qtArgc = 1;
    char* qtArgv[] = { argv[0], nullptr };
    std::unique_ptr<QApplication> app;
    {
        const WindowSystemGuard guard(refusal, kExitWrongCommandLine);
        app = std::make_unique<QApplication>(qtArgc, qtArgv);
    }
    if (!refusal.empty())
        std::fprintf(stderr, "%s\n", refusal.c_str());
    app->setWindowIcon(QIcon(":/icon.png"));

    // Without --composer or a song file the program is the classic one.
    if (!commandLine.options.composer) {
        Form1 window;
        window.move(0, 0);
        window.show();
        return app->exec();
    }
    ComposerWindow window;
    ComposerPlayback playback(window); // goes before the window it plays
    if (!songFile.isEmpty())
        window.openAtStart(songFile, opened);
    window.show();
    QTimer::singleShot(0, &window, [&window] { window.windowShown(); });
    return app->exec();
}
