// How long a side window takes to build: the About box is built anew on every opening, so
// this is the wait between the click on "About" and the box.

#include "windows/about.h"
#include "windows/fonts.h"
#include "windows/form3.h"
#include "windows/form4.h"
#include "windows/form5.h"
#include "windows/instrument.h"

#include <QApplication>
#include <QMainWindow>

#include <benchmark/benchmark.h>

namespace {

template <typename Window> void BM_BuildWindow(benchmark::State& state)
{
    for (auto _ : state) {
        Window window;
        benchmark::DoNotOptimize(&window);
    }
}

// Built, centred, shown and painted once, then closed, as one opening does without the wait
// for the user.
void BM_OpenAboutBox(benchmark::State& state)
{
    QMainWindow main;
    main.setFixedSize(576, 332);
    main.show();
    for (auto _ : state) {
        about box(&main);
        box.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(box.grab());
        box.close();
    }
}

} // namespace

BENCHMARK(BM_BuildWindow<about>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenAboutBox)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildWindow<Instrument>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildWindow<Form4>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildWindow<Form5>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildWindow<Form3>)->Unit(benchmark::kMicrosecond);
