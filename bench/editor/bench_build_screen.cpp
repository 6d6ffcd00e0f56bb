// "Build Music Data!" on the largest song from the menu action to the answered box, beside its
// floor: the 10015 passes of the event loop the build makes, one before each step, with the
// window shown and nothing to do. Offscreen, or on X with QT_QPA_PLATFORM=xcb.
#include "build/packed_writer.h"
#include "editor/form1.h"
#include "song/cell_codes.h"

#include "../build_bench_support.h"
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<Form1> ShownWithLargestSong()
{
    auto form = std::make_unique<Form1>();
    FillLargestSong(form->m);
    form->FullRedraw();
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        return nullptr;
    QTest::qWait(50);
    QApplication::processEvents();
    return form;
}

void Floor_ProcessEventsOncePerStep(benchmark::State& state)
{
    const auto form = ShownWithLargestSong();
    if (!form) {
        state.SkipWithError("no window");
        return;
    }
    for (auto _ : state)
        for (std::int32_t step = 0; step < form->m.SongLength; ++step)
            QCoreApplication::processEvents();
    state.counters["steps"] = form->m.SongLength;
}
BENCHMARK(Floor_ProcessEventsOncePerStep)->Unit(benchmark::kMillisecond);

void BuildLargestSongFromTheMenu(benchmark::State& state)
{
    const auto form = ShownWithLargestSong();
    if (!form) {
        state.SkipWithError("no window");
        return;
    }
    BoxAnswerer answerer;
    qApp->installEventFilter(&answerer);
    for (auto _ : state) {
        form->mnuBuildMusic->trigger();
        if (answerer.lastTitle != "YAY!") {
            state.SkipWithError("the build failed");
            break;
        }
    }
    qApp->removeEventFilter(&answerer);
    state.counters["bytes"] = static_cast<double>(QFile(OutputPath()).size());
    QFile::remove(OutputPath());
}
BENCHMARK(BuildLargestSongFromTheMenu)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// What the build's two repaints of the whole window cost: disabling and enabling it again.
void DisableAndEnableTheWindow(benchmark::State& state)
{
    const auto form = ShownWithLargestSong();
    if (!form) {
        state.SkipWithError("no window");
        return;
    }
    for (auto _ : state) {
        form->setEnabled(false);
        QCoreApplication::processEvents();
        form->setEnabled(true);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(DisableAndEnableTheWindow)->Unit(benchmark::kMicrosecond);

} // namespace
