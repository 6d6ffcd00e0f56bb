#include "play_command.h"

#include "commands.h"
#include "input_file.h"
#include "patch_command.h"
#include "tool_messages.h"

#include "output/byte_sink.h"
#include "output/signal_pipe.h"
#include "playback/playback_engine.h"
#include "player/music_check.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

constexpr int kRedrawMs = 100;

// Ctrl-C and SIGTERM wake the loop through the signal pipe (a signal ignored at the start, as
// in a background job, stays ignored).
constexpr int kStopSignals[] = { SIGINT, SIGTERM };

// Tells when a file appears complete under its name: renamed into place (as a build does)
// or written and closed. Watches the folder, so that replacing the file is seen.
class FileWatch {
public:
    explicit FileWatch(const std::string& path)
    {
        const std::size_t slash = path.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
        m_name = slash == std::string::npos ? path : path.substr(slash + 1);
        m_fd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (m_fd >= 0
            && ::inotify_add_watch(m_fd, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE) < 0) {
            m_error = std::strerror(errno);
            ::close(m_fd);
            m_fd = -1;
        } else if (m_fd < 0) {
            m_error = std::strerror(errno);
        }
    }
    ~FileWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    int fd() const { return m_fd; }
    const std::string& error() const { return m_error; }

    // Reads the events waiting; true when one of them is about the file.
    bool replaced()
    {
        bool seen = false;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                return seen;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && m_name == event->name)
                    seen = true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int m_fd = -1;
    std::string m_name;
    std::string m_error;
};

// Reads and checks the file (a song file: what its build writes); an empty text, or why it
// cannot be played.
std::string Load(const std::string& path, std::FILE* err, MusicFile& file, SongPatches& patches)
{
    const InputFile read = ReadInputFile(path, err);
    if (!read.ok)
        return InputReasonOf(read.error);
    patches = read.patches;
    file = ReadMusicFile(read.bytes);
    const CheckResult check = CheckMusicFile(file, read.bytes.size());
    if (!check.ok)
        return "not valid music data: " + CheckText(check);
    return {};
}

std::string Clock(double seconds)
{
    const auto whole = static_cast<long>(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

// playing [#########---------------------]  0:03 / 0:11  step 42
class PlayLine {
public:
    explicit PlayLine(std::FILE* stream)
        : m_stream(stream)
    {
    }
    void draw(const PlaybackEngine& engine)
    {
        const double heard = engine.heardSeconds();
        const double total = engine.totalSeconds();
        constexpr int kWidth = 30;
        const int filled = total > 0 ? static_cast<int>(heard / total * kWidth) : kWidth;
        char bar[kWidth + 1];
        for (int i = 0; i < kWidth; ++i)
            bar[i] = i < filled ? '#' : '-';
        bar[kWidth] = '\0';
        const std::int64_t step = engine.playingStep();
        std::fprintf(m_stream, "\rplaying [%s] %s / %s  step %lld   ", bar, Clock(heard).c_str(),
            Clock(total).c_str(), static_cast<long long>(step < 0 ? 0 : step));
        std::fflush(m_stream);
        m_drawn = true;
    }
    void finish()
    {
        if (m_drawn)
            std::fputc('\n', m_stream);
        m_drawn = false;
    }

private:
    std::FILE* m_stream;
    bool m_drawn = false;
};

} // namespace

int RunPlay(const Arguments& a, std::FILE* out, std::FILE* err)
{
    MusicFile file;
    SongPatches patches;
    if (const std::string why = Load(a.input, err, file, patches); !why.empty())
        return Fail(err, a.input, why);
    // --song's patches, read again with every build that --watch plays.
    auto songPatches = [&](std::string& why) {
        OutError songError;
        if (!a.song.empty() && !ReadSongPatches(a.song, err, patches, songError))
            why = ReasonOf(songError);
        return why.empty();
    };
    if (std::string why; !songPatches(why))
        return Fail(err, a.song, why);
    // --patch's files, read once and put over the patches of every build played.
    TrackPatchFiles trackPatches;
    if (int status = kExitOk; !ReadTrackPatches(a, err, trackPatches, status))
        return status;
    PutTrackPatches(trackPatches, patches);
    if (a.fromStep > 0 && a.fromStep >= file.totalSteps)
        return Fail(err, a.input,
            "step " + std::to_string(a.fromStep) + " is past the song's end (it has "
                + std::to_string(file.totalSteps) + " steps)");

    const SignalsToPipe stopSignals(kStopSignals, true);
    std::unique_ptr<FileWatch> watch;
    if (a.watch) {
        watch = std::make_unique<FileWatch>(a.input);
        if (watch->fd() < 0)
            return Fail(err, a.input, "cannot watch its folder: " + watch->error());
    }

    PlaybackEngine engine;
    if (!engine.play(SongFromMusicFile(file), a.fromStep, patches))
        return Fail(err, a.input, "cannot play: " + engine.error());
    if (a.watch)
        std::fprintf(out, "playing %s\n", a.input.c_str());
    std::fflush(out);

    const bool showProgress = !a.quiet && ::isatty(::fileno(err)) == 1;
    PlayLine line(err);
    for (;;) {
        pollfd fds[2]
            = { { SignalPipeReadEnd(), POLLIN, 0 }, { watch ? watch->fd() : -1, POLLIN, 0 } };
        engine.update();
        if (engine.outputFailed()) {
            line.finish();
            return Fail(err, a.input, engine.error());
        }
        const bool playing = engine.isPlaying();
        if (!playing && !a.watch)
            break;
        ::poll(fds, 2, playing ? kRedrawMs : -1);
        if (fds[0].revents != 0)
            break; // Ctrl-C: stop cleanly
        if (playing && showProgress)
            line.draw(engine);
        if (watch && fds[1].revents != 0 && watch->replaced()) {
            line.finish();
            if (const std::string why = Load(a.input, err, file, patches); !why.empty()) {
                Fail(err, a.input, why + " (waiting for the next build)");
                continue;
            }
            if (std::string why; !songPatches(why)) {
                Fail(err, a.song, why + " (waiting for the next build)");
                continue;
            }
            PutTrackPatches(trackPatches, patches);
            if (!engine.play(SongFromMusicFile(file), 0, patches))
                return Fail(err, a.input, "cannot play: " + engine.error());
            std::fprintf(out, "playing %s\n", a.input.c_str());
            std::fflush(out);
        }
    }
    if (showProgress && engine.isPlaying())
        line.draw(engine);
    engine.stop();
    line.finish();
    return kExitOk;
}
