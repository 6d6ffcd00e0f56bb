/*
 * Plays a music file or song file from the command line and, with --watch, plays it again after
 * each new build. RunPlay loads and checks the input through Load, lays the patches of --song and
 * then --patch over the file's own, and hands the song to a PlaybackEngine. One loop then does
 * everything: it updates the engine, waits in poll for a stop signal or a folder change, and
 * redraws the PlayLine. A reload overwrites the same file and patches objects, so the patch layers
 * are put on again in the same order each time.
 */
#include "play_command.h"

#include "commands.h"
#include "file_watch.h"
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
#include <unistd.h>

namespace {

constexpr int kRedrawMs = 100;

// Ctrl-C and SIGTERM wake the loop through the signal pipe (a signal ignored at the start, as
// in a background job, stays ignored).
constexpr int kStopSignals[] = { SIGINT, SIGTERM };

// Reads and checks the file (a song file: what its build writes); an empty text, or why it
// cannot be played.
std::string Load(const std::string& path, std::FILE* err, MusicFile& file, SongPatches& patches)
{
    const InputFile read = ReadInputFile(path, err);
    if (!read.ok)
        return InputReasonOf(read.error);
    // The patches are assigned before the data is checked, so after a failure `file` and `patches`
    // may hold the rejected build. RunPlay then reports the reason and does not hand them to the
    // engine.
    patches = read.patches;
    file = ReadMusicFile(read.bytes);
    const CheckResult check = CheckMusicFile(file, read.bytes.size());
    if (!check.ok)
        return "not valid music data: " + CheckText(check);
    return {};
}

std::string Clock(double seconds)
{
    // The fraction is cut, not rounded: 75.9 seconds becomes 75 and shows as 1:15.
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
        // 5.5 seconds heard of 11 fill 15 of the 30 cells. A total of 0 shows a full bar, which
        // also avoids the division by zero.
        const int filled = total > 0 ? static_cast<int>(heard / total * kWidth) : kWidth;
        char bar[kWidth + 1];
        for (int i = 0; i < kWidth; ++i)
            bar[i] = i < filled ? '#' : '-';
        bar[kWidth] = '\0';
        const std::int64_t step = engine.playingStep();
        // The carriage return redraws over the previous line, and the trailing spaces wipe what a
        // slightly longer one left behind. A negative step is shown as 0.
        std::fprintf(m_stream, "\rplaying [%s] %s / %s  step %lld   ", bar, Clock(heard).c_str(),
            Clock(total).c_str(), static_cast<long long>(step < 0 ? 0 : step));
        std::fflush(m_stream);
        m_drawn = true;
    }
    void finish()
    {
        // Writes the line break only after a draw, so finish may be called before every message
        // and again at the end without leaving blank lines.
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
        // Without --song this changes nothing and returns true, as `why` comes in empty.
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
    // Step 0 passes even when the song has no steps. A song of 64 steps accepts 63 at most.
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
    // Flushed before the loop, so a program reading this output through a pipe sees the line while
    // the song plays.
    std::fflush(out);

    const bool showProgress = !a.quiet && ::isatty(::fileno(err)) == 1;
    PlayLine line(err);
    for (;;) {
        // poll skips a negative descriptor, so without --watch only the signal pipe can wake the
        // loop early.
        pollfd fds[2]
            = { { SignalPipeReadEnd(), POLLIN, 0 }, { watch ? watch->fd() : -1, POLLIN, 0 } };
        engine.update();
        // Checked before isPlaying, so that a failed output is reported as an error and not taken
        // for the end of the song.
        if (engine.outputFailed()) {
            line.finish();
            return Fail(err, a.input, engine.error());
        }
        // The one value decides both the wait and the redraw. While playing, poll returns after
        // 100 ms at the latest, so the engine is updated again; with nothing playing, --watch
        // waits without a limit for a signal or a change.
        const bool playing = engine.isPlaying();
        if (!playing && !a.watch)
            break;
        ::poll(fds, 2, playing ? kRedrawMs : -1);
        if (fds[0].revents != 0)
            break; // Ctrl-C: stop cleanly
        if (playing && showProgress)
            line.draw(engine);
        const FileWatch::Changes changes
            = watch && fds[1].revents != 0 ? watch->changes() : FileWatch::Changes {};
        if (changes.folderGone || changes.folderBack) {
            line.finish();
            // Here Fail serves only to print the message: its exit status is dropped and the loop
            // goes on.
            if (changes.folderGone)
                Fail(err, a.input, "its folder is gone; watching for it to come back");
            if (changes.folderBack)
                Fail(err, a.input, "its folder is back; watching it again");
        }
        if (changes.file) {
            line.finish();
            if (const std::string why = Load(a.input, err, file, patches); !why.empty()) {
                // A build that cannot be loaded does not end --watch. The engine is not told to
                // play anything new, and the next change of the file is tried afresh.
                Fail(err, a.input, why + " (waiting for the next build)");
                continue;
            }
            if (std::string why; !songPatches(why)) {
                Fail(err, a.song, why + " (waiting for the next build)");
                continue;
            }
            PutTrackPatches(trackPatches, patches);
            // A new build starts at step 0, whatever --from said; that step was checked only
            // against the first build.
            if (!engine.play(SongFromMusicFile(file), 0, patches))
                return Fail(err, a.input, "cannot play: " + engine.error());
            std::fprintf(out, "playing %s\n", a.input.c_str());
            std::fflush(out);
        }
    }
    // After a stop signal the song may still be playing, so the line is drawn once more with the
    // final position, before stop ends it.
    if (showProgress && engine.isPlaying())
        line.draw(engine);
    engine.stop();
    line.finish();
    return kExitOk;
}
