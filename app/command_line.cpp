/*
 * Turns the program's arguments into one decision (start, print a text, or refuse) and supplies
 * the help and version texts. ReadCommandLine calls ParseCommandLine, which looks at the words
 * alone, and asks SongFileProblem about the disk only when the result is a start with a song file.
 * A refusal travels back as a CommandLine with its message and nothing is printed here, so the
 * caller picks the stream and the exit status.
 */
#include "command_line.h"

#include "output/quoted_name.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Starts from a fresh CommandLine, so options accepted before the bad word do not reach the
// caller.
CommandLine Wrong(const std::string& why)
{
    CommandLine c;
    c.action = CommandLine::Action::Wrong;
    c.message = std::string(kProgramName) + ": " + why + " (try --help)";
    return c;
}

} // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine c;
    bool optionsEnded = false;
    bool fileGiven = false;
    for (const std::string& word : arguments) {
        // A lone "-" is too short to be an option and is taken as a file name, as is every
        // non-empty word after "--": the words "--" "-x" name the song file "-x".
        const bool option = !optionsEnded && word.size() > 1 && word[0] == '-';
        if (option && word == "--") {
            optionsEnded = true;
        } else if (option && (word == "-h" || word == "--help")) {
            // Returning here leaves the later words unchecked: "--help --bad" prints the help,
            // while "--bad --help" is refused.
            c.action = CommandLine::Action::Help;
            return c;
        } else if (option && word == "--version") {
            c.action = CommandLine::Action::Version;
            return c;
        } else if (option && word == "--composer") {
            c.options.composer = true;
        } else if (option) {
            return Wrong("unknown option " + QuotedName(word));
        } else if (word.empty()) {
            // An empty songFile means "no song file" to ReadCommandLine, so an empty word has to
            // be refused here and not stored.
            return Wrong("the song file's name is empty");
        } else if (fileGiven) {
            return Wrong("one song file at most, not also " + QuotedName(word));
        } else {
            c.options.songFile = word;
            c.options.composer = true;
            fileGiven = true;
        }
    }
    return c;
}

std::string SongFileProblem(const std::string& path)
{
    // Non-blocking, so that a pipe with no writer does not hold the start.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::strerror(errno);
    struct stat st { };
    std::string problem;
    // The open descriptor is examined, not the path a second time, so the answer is about the very
    // file that was opened. A folder needs its own test because opening one read-only succeeds.
    // The error text is copied before close, which may change errno.
    if (::fstat(fd, &st) != 0)
        problem = std::strerror(errno);
    else if (S_ISDIR(st.st_mode))
        problem = "is a folder, not a song file";
    else if (!S_ISREG(st.st_mode))
        problem = "is not a regular file";
    ::close(fd);
    return problem;
}

CommandLine ReadCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine c = ParseCommandLine(arguments);
    if (c.action != CommandLine::Action::Start || c.options.songFile.empty())
        return c;
    const std::string problem = SongFileProblem(c.options.songFile);
    if (problem.empty())
        return c;
    CommandLine refused;
    refused.action = CommandLine::Action::Wrong;
    refused.message = std::string(kProgramName) + ": cannot read " + QuotedName(c.options.songFile)
        + ": " + problem;
    return refused;
}

std::string UsageText()
{
    return std::string("Usage: ") + kProgramName
        + " [--composer] [SONGFILE]\n"
          "\n"
          "The music tracker for the YM2612 FM chip. Without arguments it starts as the\n"
          "classic program: \"Build Music Data!\" writes output.bin beside the executable.\n"
          "\n"
          "  --composer    start in composer mode: open and save song files, undo,\n"
          "                recovery after a crash, a chosen output file name\n"
          "  SONGFILE      open this song file (*"
        + kSongFileExtension
        + ") in composer mode\n"
          "  -h, --help    print this text and exit\n"
          "  --version     print the program's version and exit\n"
          "  --            end of options: what follows is the song file's name\n"
          "\n"
          "Exit status: 0 after the window closes, or after --help and --version;\n"
          "1 when the display cannot be opened; 2 when the command line is wrong or the\n"
          "song file cannot be read.\n";
}

std::string VersionText() { return std::string(kProgramName) + " " + TOT_VERSION + "\n"; }
