// "Build Music Data!" on the largest song, from the menu action to the message box, beside the
// same file written without the window (to tell the event processing per step from the rest);
// and the memory over many builds: after 200 builds to settle the caches, the resident memory
// and the heap in use per further build, beside the same count of files built with no window
// (the floor: the writer itself keeps nothing).
#include "buttons_with_icons.h"

#include "build/music_build.h"
#include "build/packed_writer.h"
#include "editor/form1.h"
#include "song/cell_codes.h"

#include "../build_bench_support.h"
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <fstream>
#include <malloc.h>
#include <string>

namespace {

// From the menu action to the box answered; argument 1 for the largest song, 0 for one empty
// step (what the window, the pointer and the box cost by themselves).
void BuildFromTheMenu(benchmark::State& state)
{
    Form1 form;
    if (state.range(0) == 1)
        FillLargestSong(form.m);
    form.show();
    QCoreApplication::processEvents();
    BoxAnswerer answerer;
    qApp->installEventFilter(&answerer);
    for (auto _ : state) {
        form.mnuBuildMusic->trigger();
        if (answerer.lastTitle != "YAY!") {
            state.SkipWithError("the build failed");
            break;
        }
    }
    qApp->removeEventFilter(&answerer);
    state.counters["bytes"] = static_cast<double>(QFile(OutputPath()).size());
    QFile::remove(OutputPath());
}
BENCHMARK(BuildFromTheMenu)->ArgName("largest")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The same file with no window, no event processing and no box.
void BuildLargestSongFileAlone(benchmark::State& state)
{
    Module1 m;
    FillLargestSong(m);
    PackedWriter writer;
    const std::string path = OutputPath().toStdString();
    for (auto _ : state) {
        if (BuildMusicFile(writer, m, path, 0, 5.0).failed()) {
            state.SkipWithError("the build failed");
            break;
        }
    }
    QFile::remove(OutputPath());
}
BENCHMARK(BuildLargestSongFileAlone)->Unit(benchmark::kMillisecond);

// The same bytes made in memory: the compiler and the packing alone.
void CompileLargestSongInMemory(benchmark::State& state)
{
    Module1 m;
    FillLargestSong(m);
    for (auto _ : state)
        benchmark::DoNotOptimize(CompileToBytes(m, 0, 5.0));
}
BENCHMARK(CompileLargestSongInMemory)->Unit(benchmark::kMillisecond);

constexpr std::int32_t kSettlingBuilds = 200;
constexpr std::int32_t kMeasuredBuilds = 1000;

// The resident set of this process in bytes, from /proc/self/status.
double ResidentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return 1024.0 * std::stod(line.substr(6));
    return 0;
}

double HeapInUse() { return static_cast<double>(mallinfo2().uordblks); }

// The growth per build of the resident memory and of the heap, over the measured builds.
template <typename Build> void MeasureGrowth(benchmark::State& state, Build build)
{
    for (std::int32_t i = 0; i < kSettlingBuilds; ++i)
        build();
    const double residentBefore = ResidentBytes();
    const double heapBefore = HeapInUse();
    for (auto _ : state)
        for (std::int32_t i = 0; i < kMeasuredBuilds; ++i)
            build();
    const double builds = static_cast<double>(state.iterations()) * kMeasuredBuilds;
    state.counters["resident_B_per_build"] = (ResidentBytes() - residentBefore) / builds;
    state.counters["heap_B_per_build"] = (HeapInUse() - heapBefore) / builds;
    state.counters["resident_MB"] = ResidentBytes() / 1e6;
}

// From the menu action to the box answered once painted, on a song of one empty step, with the
// icons on the box's button that X11 desktops give (where the memory grew).
void MemoryPerBuildFromTheMenu(benchmark::State& state)
{
    QApplication::setStyle(new ButtonsWithIcons);
    {
        Form1 form;
        form.show();
        QCoreApplication::processEvents();
        BoxAnswerer answerer(true);
        qApp->installEventFilter(&answerer);
        MeasureGrowth(state, [&] { form.mnuBuildMusic->trigger(); });
        qApp->removeEventFilter(&answerer);
        if (answerer.lastTitle != "YAY!")
            state.SkipWithError("the build failed");
    }
    QApplication::setStyle("Fusion");
    QFile::remove(OutputPath());
}
BENCHMARK(MemoryPerBuildFromTheMenu)->Iterations(1)->Unit(benchmark::kMillisecond);

// The floor: the same file written the same number of times with no window.
void MemoryPerBuildFileAlone(benchmark::State& state)
{
    Module1 m;
    PackedWriter writer;
    const std::string path = OutputPath().toStdString();
    bool failed = false;
    MeasureGrowth(state, [&] { failed |= BuildMusicFile(writer, m, path, 0, 5.0).failed(); });
    if (failed)
        state.SkipWithError("the build failed");
    QFile::remove(OutputPath());
}
BENCHMARK(MemoryPerBuildFileAlone)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
