// The resident memory of composer mode on the real (offscreen) main window over long runs of
// its commands, each from its menu item: 1000 builds ("Build Music Data!", box answered), 1000
// saves (a cell changed, "Save Music File", the change undone) and 500 plays ("Play Song" until its
// first block is handed to the sound output, then "Stop"). The plays go through the real sound
// output to a PulseAudio server: run the program under scripts/with-sound-server.sh. Each run
// reports the resident set at each quarter of it and the growth per command over its second half,
// which is 0 once the memory has levelled off (the first commands fill the caches: fonts, icons,
// the style's pictures, the sound library's buffers).
#include "../build_bench_support.h"

#include "composer/composer_window.h"
#include "composer/model/song_commands.h"
#include "composer/model/song_model_file.h"
#include "editor/grid_commands.h"
#include "playback/window/composer_playback.h"
#include "song/cell_codes.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

double ResidentMB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// The composer window with a song of 320 steps, a note on every track every second step.
struct Composer {
    QTemporaryDir data; // the settings and recovery copies go here, not to the user's
    std::unique_ptr<ComposerWindow> window;
    std::unique_ptr<ComposerPlayback> playback;

    Composer()
    {
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", data.path().toUtf8());
        window = std::make_unique<ComposerWindow>();
        playback = std::make_unique<ComposerPlayback>(*window);
        window->show();
        SongDocument s;
        s.resize(320);
        s.tempo.assign(1, '3');
        for (std::int32_t step = 0; step < s.length; step += 2)
            for (std::int32_t t = 0; t < Module1::kTracks; ++t)
                s.cell(t, step) = EncodeNote(2 + t % 4, (step + t) % 7, 0);
        window->run(SongRestoreCommand(window->model(), SongModelOf(s).model));
        QCoreApplication::processEvents();
    }
    ~Composer()
    {
        playback.reset();
        window.reset();
    }
    QAction* action(const char* name) { return window->findChild<QAction*>(name); }
};

// Runs `command` `count` times; the resident set at each quarter, and the growth per command
// over the second half.
void MeasureRun(benchmark::State& state, int count, const std::function<bool()>& command)
{
    for (auto _ : state) {
        double quarter[4] = {};
        for (int i = 1; i <= count; ++i) {
            if (!command()) {
                state.SkipWithError("the command failed");
                return;
            }
            if (i % (count / 4) == 0)
                quarter[i / (count / 4) - 1] = ResidentMB();
        }
        state.counters["MB_at_1q"] = quarter[0];
        state.counters["MB_at_2q"] = quarter[1];
        state.counters["MB_at_3q"] = quarter[2];
        state.counters["MB_at_end"] = quarter[3];
        state.counters["KB_per_command_2nd_half"]
            = (quarter[3] - quarter[1]) * 1024.0 / (count / 2.0);
    }
}

void BM_MemoryOver1000BuildsFromTheMenu(benchmark::State& state)
{
    Composer w;
    QAction* build = w.action("mnuBuildMusic");
    BoxAnswerer answerer;
    qApp->installEventFilter(&answerer);
    MeasureRun(state, 1000, [&] {
        answerer.lastTitle.clear();
        build->trigger();
        return answerer.lastTitle == "YAY!";
    });
    qApp->removeEventFilter(&answerer);
    QFile::remove(OutputPath());
}
BENCHMARK(BM_MemoryOver1000BuildsFromTheMenu)->Iterations(1)->Unit(benchmark::kSecond);

void BM_MemoryOver1000SavesFromTheMenu(benchmark::State& state)
{
    Composer w;
    QTemporaryDir dir;
    const QString path = dir.filePath("memory.ombrix");
    QAction* save = w.action("mnuSave");
    if (!w.window->saveTo(path)) {
        state.SkipWithError("the song cannot be saved");
        return;
    }
    // Each change is undone after its save, so that the undo history, which keeps every edit
    // by design, does not grow with the count.
    MeasureRun(state, 1000, [&] {
        w.window->run(SongCellPressCommand(w.window->model(), kButtonMiddle, 1, 0));
        save->trigger();
        const bool saved = !w.window->isModified();
        w.window->mnuUndo_Click();
        return saved;
    });
}
BENCHMARK(BM_MemoryOver1000SavesFromTheMenu)->Iterations(1)->Unit(benchmark::kSecond);

void BM_MemoryOver500PlaysFromTheMenu(benchmark::State& state)
{
    Composer w;
    QAction* play = w.action("mnuPlaySong");
    QAction* stop = w.action("mnuStop");
    BoxAnswerer answerer; // no sound server: its box, and the run fails
    qApp->installEventFilter(&answerer);
    MeasureRun(state, 500, [&] {
        play->trigger();
        QElapsedTimer waited;
        waited.start();
        // Until the first block has gone to the sound output (a second at most: no server).
        while (w.playback->engine().playingStep() < 0 && waited.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const bool played = w.playback->isPlaying() && w.playback->engine().playingStep() >= 0;
        stop->trigger();
        return played;
    });
    qApp->removeEventFilter(&answerer);
}
BENCHMARK(BM_MemoryOver500PlaysFromTheMenu)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
