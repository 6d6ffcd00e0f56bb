#include "command_line.h"
#include "window_system_guard.h"

#include "composer/composer_mode.h"
#include "editor/form1.h"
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

    // A song file is read before any window: one that cannot be, is refused like a wrong
    // argument.
    const QString songFile = QString::fromStdString(commandLine.options.songFile);
    ComposerMode::OpenedFile opened;
    if (!songFile.isEmpty()) {
        opened = ComposerMode::readFile(songFile);
        if (!opened.ok) {
            std::fprintf(
                stderr, "%s\n", ComposerMode::startProblem(songFile, opened).toUtf8().constData());
            return kExitWrongCommandLine;
        }
    }

    // Qt sees the program's name only: a song file named like one of Qt's own options
    // ("-reverse", "-style") stays a song file.
    int qtArgc = 1;
    char* qtArgv[] = { argv[0], nullptr };
    std::unique_ptr<QApplication> app;
    {
        const WindowSystemGuard guard;
        app = std::make_unique<QApplication>(qtArgc, qtArgv);
    }
    app->setWindowIcon(QIcon(":/icon.png"));
    Form1 window;
    window.move(0, 0);

    // Without --composer or a song file the window stays the classic program.
    // Composer mode goes before the window it watches.
    std::unique_ptr<ComposerMode> composer;
    std::unique_ptr<ComposerPlayback> playback; // goes before the composer mode it plays
    if (commandLine.options.composer) {
        composer = std::make_unique<ComposerMode>(window);
        playback = std::make_unique<ComposerPlayback>(*composer);
        if (!songFile.isEmpty())
            composer->openAtStart(songFile, opened);
    }
    window.show();
    if (composer)
        QTimer::singleShot(0, composer.get(), [&composer] { composer->windowShown(); });
    return app->exec();
}
