#include "commands.h"

#include "arguments.h"
#include "input_file.h"
#include "progress_bar.h"
#include "rom_command.h"

#include "player/music_check.h"
#include "player/music_file.h"
#include "player/music_list.h"
#include "player/vgm_writer.h"
#include "player/wav_renderer.h"

#include "output/output_file.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

#ifndef OMBRIX_VERSION
#define OMBRIX_VERSION "unknown"
#endif

namespace {

constexpr const char* kProgram = "ombrix-music";
constexpr const char* kHelp
    = "Usage: ombrix-music COMMAND FILE [-o OUTPUT]\n"
      "Lists, checks and renders the music data file (output.bin) that \"Build Music Data!\"\n"
      "writes, playing it as a reference driver would. FILE may also be a song file (.ombrix),\n"
      "compiled in memory as the window's build compiles it.\n"
      "\n"
      "Commands:\n"
      "  list FILE             the header and one line per command word\n"
      "  check FILE            \"ok\", or the byte offset and the reason of the first fault\n"
      "  vgm FILE -o OUT.vgm   a VGM 1.50 file for the YM2612 that plays FILE\n"
      "  wav FILE -o OUT.wav   FILE rendered to a 44.1 kHz 16-bit stereo WAV file\n"
      "  rom FILE -o OUT.md    a Mega Drive cartridge image that plays FILE on the console\n"
      "  build SONG [-o OUT]   the music data file of a song file (default: output.bin)\n"
      "\n"
      "Options:\n"
      "  -o, --output FILE     the file that vgm, wav, rom and build write\n"
      "  -q, --quiet           no progress bar while wav renders\n"
      "      --song SONGFILE   for rom: the title and the six patches of a song file\n"
      "      --loop            the cartridge starts the song again at its end mark\n"
      "  -h, --help            this text\n"
      "      --version         the version\n"
      "\n"
      "Exit status: 0 on success; 1 when FILE breaks the layout or a file cannot be read or\n"
      "written; 2 when the command line is wrong. An output file appears only when complete.\n";

// The partial output file, removed when the run is interrupted.
char g_partialPath[4096];

extern "C" void RemovePartialAndExit(int signal)
{
    if (g_partialPath[0] != '\0')
        ::unlink(g_partialPath);
    ::_exit(128 + signal);
}

class InterruptGuard {
public:
    explicit InterruptGuard(const char* partialPath)
    {
        std::strncpy(g_partialPath, partialPath, sizeof g_partialPath - 1);
        m_oldInt = std::signal(SIGINT, RemovePartialAndExit);
        m_oldTerm = std::signal(SIGTERM, RemovePartialAndExit);
        m_oldHup = std::signal(SIGHUP, RemovePartialAndExit);
    }
    ~InterruptGuard()
    {
        std::signal(SIGINT, m_oldInt);
        std::signal(SIGTERM, m_oldTerm);
        std::signal(SIGHUP, m_oldHup);
        g_partialPath[0] = '\0';
    }
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

private:
    void (*m_oldInt)(int);
    void (*m_oldTerm)(int);
    void (*m_oldHup)(int);
};

int Fail(std::FILE* err, const std::string& subject, const std::string& message)
{
    std::fprintf(err, "%s: %s: %s\n", kProgram, ShownName(subject).c_str(), message.c_str());
    return kExitFailed;
}

// The system's reason as the tool words it.
std::string ReasonOf(const OutError& error)
{
    if (error.code == EISDIR)
        return "is a directory";
    if (error.code == EFBIG)
        return error.reason + ": not music data";
    return error.reason;
}

// Reads the input and checks it for the commands that play it.
bool ReadChecked(const Arguments& a, std::FILE* err, MusicFile& file, int& status)
{
    const InputFile read = ReadInputFile(a.input, err);
    if (!read.ok) {
        status = Fail(err, a.input, ReasonOf(read.error));
        return false;
    }
    file = ReadMusicFile(read.bytes);
    const CheckResult check = CheckMusicFile(file, read.bytes.size());
    if (!check.ok) {
        status = Fail(err, a.input, "not valid music data: " + CheckText(check));
        return false;
    }
    return true;
}

int RunList(const Arguments& a, std::FILE* out, std::FILE* err)
{
    const InputFile read = ReadInputFile(a.input, err);
    if (!read.ok)
        return Fail(err, a.input, ReasonOf(read.error));
    const MusicFile file = ReadMusicFile(read.bytes);
    const std::string listing = ListMusicFile(file);
    if (read.bytes.size() >= kMusicHeaderSize)
        std::fwrite(listing.data(), 1, listing.size(), out);
    if (!file.readable)
        return Fail(err, a.input, "offset " + std::to_string(file.faultOffset) + ": " + file.fault);
    return kExitOk;
}

int RunCheck(const Arguments& a, std::FILE* out, std::FILE* err)
{
    const InputFile read = ReadInputFile(a.input, err);
    if (!read.ok)
        return Fail(err, a.input, ReasonOf(read.error));
    const CheckResult check = CheckMusicFile(read.bytes);
    std::fprintf(out, "%s\n", CheckText(check).c_str());
    return check.ok ? kExitOk : kExitFailed;
}

int WriteOutput(const Arguments& a, std::FILE* err, const std::uint8_t* data, std::size_t size)
{
    OutputFile output(a.output);
    if (!output.open() || !output.write(std::span(data, size)) || !output.commit())
        return Fail(err, a.output, "cannot write: " + ReasonOf(output.error()));
    return kExitOk;
}

int RunBuild(const Arguments& a, std::FILE* err)
{
    const InputFile read = ReadInputFile(a.input, err);
    if (!read.ok)
        return Fail(err, a.input, ReasonOf(read.error));
    if (!read.isSong)
        return Fail(
            err, a.input, "not a song file (its first line is not \"Tarnvel Ombrix Song 1\")");
    return WriteOutput(a, err, read.bytes.data(), read.bytes.size());
}

int RunVgm(const Arguments& a, std::FILE* err)
{
    MusicFile file;
    int status = kExitOk;
    if (!ReadChecked(a, err, file, status))
        return status;
    const VgmResult vgm = WriteVgm(file);
    if (!vgm.ok)
        return Fail(err, a.input, vgm.error);
    return WriteOutput(a, err, vgm.bytes.data(), vgm.bytes.size());
}

int RunWav(const Arguments& a, std::FILE* err)
{
    MusicFile file;
    int status = kExitOk;
    if (!ReadChecked(a, err, file, status))
        return status;
    const VgmResult vgm = WriteVgm(file);
    if (!vgm.ok)
        return Fail(err, a.input, vgm.error);

    OutputFile output(a.output);
    if (!output.open())
        return Fail(err, a.output, "cannot write: " + ReasonOf(output.error()));
    const InterruptGuard guard(output.temporaryPath());
    ProgressBar bar(err);
    RenderProgress progress;
    if (!a.quiet && ::isatty(::fileno(err)) == 1)
        progress = [&bar](std::uint64_t done, std::uint64_t total) { bar.update(done, total); };
    const RenderResult rendered = RenderWav(vgm.bytes, output, progress);
    bar.finish();
    if (!rendered.ok) {
        output.discard();
        return Fail(err, a.output, "cannot render: " + rendered.error);
    }
    if (!output.commit())
        return Fail(err, a.output, "cannot write: " + ReasonOf(output.error()));
    return kExitOk;
}

} // namespace

int RunCommandLine(const std::vector<std::string>& words, std::FILE* out, std::FILE* err)
{
    const Arguments a = ParseArguments(words);
    if (!a.error.empty()) {
        std::fprintf(err, "%s: %s (try --help)\n", kProgram, a.error.c_str());
        return kExitUsage;
    }
    switch (a.command) {
    case Arguments::Command::Help:
        std::fputs(kHelp, out);
        return kExitOk;
    case Arguments::Command::Version:
        std::fprintf(out, "%s %s\n", kProgram, OMBRIX_VERSION);
        return kExitOk;
    case Arguments::Command::List:
        return RunList(a, out, err);
    case Arguments::Command::Check:
        return RunCheck(a, out, err);
    case Arguments::Command::Vgm:
        return RunVgm(a, err);
    case Arguments::Command::Wav:
        return RunWav(a, err);
    case Arguments::Command::Rom:
        return RunRom(a, err);
    case Arguments::Command::Build:
        return RunBuild(a, err);
    case Arguments::Command::None:
        break;
    }
    return kExitUsage;
}
