/*
 * Records a ROM's sound by running it in a child process, BlastEm or Mednafen, inside a temporary
 * folder. The constructor sets the sample rate and the file size to wait for, then starts the
 * child; poll() compares the growing WAV with that size, ends the child and decodes the samples
 * into m_channels. wait() repeats poll() until it is done or the time is up. Once m_done is set
 * the outcome stays, and m_error tells failure from success. stop() clears the process id and the
 * terminal, so it can be called more than once.
 */
#include "emulator_run.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <pty.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#ifndef BLASTEM_PATH
#define BLASTEM_PATH "blastem"
#endif
#ifndef MEDNAFEN_PATH
#define MEDNAFEN_PATH "mednafen"
#endif

namespace {

constexpr std::size_t kWavHeader = 44;

// The first `size` bytes of a file, or as many as it has.
std::vector<std::uint8_t> ReadBytes(const std::string& path, std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    // gcount() is 0 when the file cannot be opened, so a missing file gives an empty vector, which
    // the readers report as too little.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

std::size_t SizeOf(const std::string& path)
{
    // A file that does not exist yet has size 0, so poll() just keeps waiting for it.
    struct stat st { };
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
}

// BlastEm's own settings, but paced by the video: it then runs many times faster than real
// time with the same output.
void WriteSettings(const std::string& home)
{
    std::filesystem::create_directories(home + "/.config/blastem");
    std::ifstream in("/etc/blastem/default.cfg");
    std::ofstream out(home + "/.config/blastem/blastem.cfg");
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t at = line.find("sync_source audio");
        if (at != std::string::npos)
            line.replace(at, std::strlen("sync_source audio"), "sync_source video");
        out << line << '\n';
    }
}

} // namespace

EmulatorRun::EmulatorRun(
    const std::vector<std::uint8_t>& rom, char region, double seconds, Emulator emulator)
    : m_emulator(emulator)
{
    char pattern[] = "/tmp/tot-emulator-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        // m_folder stays empty here, which tells the destructor that there is nothing to delete.
        m_error = "cannot make a folder";
        m_done = true;
        return;
    }
    m_folder = pattern;
    {
        // The block closes the stream, so the whole ROM is written out before an emulator opens
        // it.
        std::ofstream out(m_folder + "/song.md", std::ios::binary);
        out.write(
            reinterpret_cast<const char*>(rom.data()), static_cast<std::streamsize>(rom.size()));
    }
    if (emulator == Emulator::BlastEm) {
        // One sample per chip sample: the header says 53267 Hz on a PAL console too.
        m_sampleRate = (region == 'E' ? 53203424.0 : 53693175.0) / 7 / 144;
        // Two bytes a mono sample. The count is cut to a whole number before it is doubled: one
        // NTSC second is 44 + 2 * 53267 = 106578 bytes.
        m_wantedBytes = kWavHeader + static_cast<std::size_t>(seconds * m_sampleRate) * 2;
        startBlastEm(region);
    } else {
        m_sampleRate = region == 'E' ? 48000 * 7600489.0 / 7670453.0 : 48000;
        m_wantedBytes = kWavHeader + static_cast<std::size_t>(seconds * m_sampleRate) * 4;
        startMednafen(region);
    }
}

void EmulatorRun::startBlastEm(char region)
{
    WriteSettings(m_folder + "/home");
    // Without a terminal BlastEm stops at a dialog for every warning: give it one.
    const std::string regionText(1, region);
    m_pid = ::forkpty(&m_terminal, nullptr, nullptr, nullptr);
    if (m_pid == 0) {
        // It ignores SIGTERM: should the test die, it must not go on writing sound.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The ROM is given by a relative name, hence the change of folder. _exit ends the child
        // without running the exit handlers or flushing the buffers it copied from the test;
        // poll() then finds it ended.
        if (::chdir(m_folder.c_str()) != 0)
            ::_exit(127);
        ::setenv("HOME", (m_folder + "/home").c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::execl(BLASTEM_PATH, "blastem", "-g", "-y", "-r", regionText.c_str(), "song.md",
            static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (m_pid < 0) {
        m_error = "cannot start BlastEm";
        m_done = true;
        return;
    }
    ::fcntl(m_terminal, F_SETFL, ::fcntl(m_terminal, F_GETFL) | O_NONBLOCK);
}

void EmulatorRun::startMednafen(char region)
{
    // A fresh home each run (it saves its settings at the end), its sound to a null device.
    const std::string home = m_folder + "/home";
    std::filesystem::create_directories(home);
    std::ofstream(home + "/.asoundrc") << "pcm.!default { type null }\n";
    const char* regionName = region == 'E' ? "overseas_pal" : "overseas_ntsc";
    m_pid = ::fork();
    if (m_pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::chdir(m_folder.c_str()) != 0)
            ::_exit(127);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::execl(MEDNAFEN_PATH, "mednafen", "-force_module", "md", "-md.region", regionName,
            "-video.driver", "softfb", "-sound", "1", "-sound.driver", "alsa", "-sound.device",
            "sexyal-literal-default", "-sound.rate", "48000", "-soundrecord", "mix.wav", "song.md",
            static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (m_pid < 0) {
        m_error = "cannot start Mednafen";
        m_done = true;
    }
}

std::string EmulatorRun::recording() const
{
    // Of BlastEm's files, numbered 0 to 5, poll() watches only the last; readChannels() checks the
    // length of each.
    return m_folder + (m_emulator == Emulator::BlastEm ? "/ym_channel_5.wav" : "/mix.wav");
}

EmulatorRun::~EmulatorRun()
{
    // The child must be gone before its folder is deleted, or it could still write there.
    stop();
    if (!m_folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
}

void EmulatorRun::stop()
{
    // -1 must not reach kill(), where it means every process the user may signal.
    if (m_pid > 0) {
        // BlastEm ignores SIGINT and SIGTERM; Mednafen closes its WAV on SIGINT (SIGTERM
        // crashes it).
        ::kill(m_pid, m_emulator == Emulator::BlastEm ? SIGKILL : SIGINT);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    if (m_terminal >= 0) {
        ::close(m_terminal);
        m_terminal = -1;
    }
}

bool EmulatorRun::poll()
{
    if (m_done)
        return true;
    char drain[4096];
    // Output left unread would fill the terminal's buffer and block BlastEm. The terminal is
    // non-blocking, so the loop ends when it is empty; for Mednafen m_terminal is -1 and the read
    // fails at once.
    while (::read(m_terminal, drain, sizeof drain) > 0) { }
    int status = 0;
    if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
        // waitpid() has already reaped the child. With the id cleared, stop() signals no process
        // that may have taken over the number, and just closes the terminal.
        m_pid = -1;
        m_error = "the emulator ended before the recording was complete";
        m_done = true;
        stop();
        return true;
    }
    if (SizeOf(recording()) < m_wantedBytes)
        return false;
    // stop() waits for the child to end, so the files no longer change while they are read.
    stop();
    if (m_emulator == Emulator::BlastEm)
        readChannels();
    else
        readMix();
    m_done = true;
    return true;
}

bool EmulatorRun::wait(double timeoutSeconds)
{
    const auto end = std::chrono::steady_clock::now()
        + std::chrono::milliseconds(static_cast<std::int64_t>(timeoutSeconds * 1000));
    while (!poll()) {
        if (std::chrono::steady_clock::now() > end) {
            stop();
            m_error = "the emulator did not record enough sound in time";
            m_done = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // poll() also returns true for a failed run, so the error text decides.
    return m_error.empty();
}

void EmulatorRun::readChannels()
{
    // The size fields stay 0 when BlastEm is killed: the data is all after the header.
    const std::size_t samples = (m_wantedBytes - kWavHeader) / 2;
    for (std::size_t c = 0; c < m_channels.size(); ++c) {
        const std::vector<std::uint8_t> wav
            = ReadBytes(m_folder + "/ym_channel_" + std::to_string(c) + ".wav", m_wantedBytes);
        if (wav.size() < m_wantedBytes) {
            m_error = "channel " + std::to_string(c) + " recorded too little";
            return;
        }
        std::vector<double>& out = m_channels[c];
        out.resize(samples);
        for (std::size_t i = 0; i < samples; ++i) {
            // Low byte first; the cast restores the sign: bytes 00 80 make 32768, then -32768,
            // which becomes -1.0.
            const auto value = static_cast<std::int16_t>(
                wav[kWavHeader + 2 * i] | wav[kWavHeader + 2 * i + 1] << 8);
            out[i] = value / 32768.0;
        }
    }
}

void EmulatorRun::readMix()
{
    const std::vector<std::uint8_t> wav = ReadBytes(recording(), m_wantedBytes);
    if (wav.size() < m_wantedBytes) {
        m_error = "the mix recorded too little";
        return;
    }
    const std::size_t frames = (m_wantedBytes - kWavHeader) / 4;
    std::vector<double> mix(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const std::uint8_t* at = wav.data() + kWavHeader + 4 * i;
        const auto left = static_cast<std::int16_t>(at[0] | at[1] << 8);
        const auto right = static_cast<std::int16_t>(at[2] | at[3] << 8);
        // The sum is an int, so two loud sides do not overflow. One division both averages and
        // scales: 16384 on each side gives 32768 / 65536 = 0.5.
        mix[i] = (left + right) / 65536.0;
    }
    m_channels.fill(mix);
}
