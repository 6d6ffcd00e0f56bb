#include "command_line.h"
#include "window_system_guard.h"

#include "editor/form1.h"

#include <QApplication>
#include <QIcon>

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

    // Composer mode attaches here (library `composer`, given commandLine.options: composer
    // flag and song file). Until it does, --composer and a song file start the classic program.
    window.show();
    return app->exec();
}
