// The memory of the program over many "Build Music Data!" commands: after 200 builds to settle
// the caches, the resident memory and the heap in use per further build, beside the same
// count of files built with no window (the floor: the writer itself keeps nothing).
//
// Run with --benchmark_min_time long enough for a few hundred builds, e.g. the default.
#include "build/music_build.h"
#include "build/packed_writer.h"
#include "editor/form1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <malloc.h>
#include <string>

namespace {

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

// On X11 desktops dialog buttons carry icons, and the grown memory came from them; the
// offscreen platform's style gives none, so the benchmark asks for them as a desktop would.
class ButtonsWithIcons : public QProxyStyle {
public:
    ButtonsWithIcons()
        : QProxyStyle(QStyleFactory::create("Fusion"))
    {
    }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
        QStyleHintReturn* data) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// Answers each build's box once it has been painted, as a user's click would.
class BoxAnswerer : public QObject {
public:
    QString lastTitle;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show) {
            lastTitle = box->windowTitle();
            QTimer::singleShot(1, box, [box] { box->button(QMessageBox::Ok)->click(); });
        }
        return false;
    }
};

struct Growth {
    double resident;
    double heap;
};

template <typename Build> Growth MeasureGrowth(benchmark::State& state, Build build)
{
    for (std::int32_t i = 0; i < kSettlingBuilds; ++i)
        build();
    const double residentBefore = ResidentBytes();
    const double heapBefore = HeapInUse();
    for (auto _ : state)
        for (std::int32_t i = 0; i < kMeasuredBuilds; ++i)
            build();
    const double builds = static_cast<double>(state.iterations()) * kMeasuredBuilds;
    return { (ResidentBytes() - residentBefore) / builds, (HeapInUse() - heapBefore) / builds };
}

void Report(benchmark::State& state, const Growth& growth)
{
    state.counters["resident_B_per_build"] = growth.resident;
    state.counters["heap_B_per_build"] = growth.heap;
    state.counters["resident_MB"] = ResidentBytes() / 1e6;
}

QString OutputPath() { return QCoreApplication::applicationDirPath() + "/" + kOutputFileName; }

// From the menu action to the box answered, on a song of one empty step.
void MemoryPerBuildFromTheMenu(benchmark::State& state)
{
    QApplication::setStyle(new ButtonsWithIcons);
    Form1 form;
    form.show();
    QCoreApplication::processEvents();
    BoxAnswerer answerer;
    qApp->installEventFilter(&answerer);
    const Growth growth = MeasureGrowth(state, [&] { form.mnuBuildMusic->trigger(); });
    qApp->removeEventFilter(&answerer);
    if (answerer.lastTitle != "YAY!")
        state.SkipWithError("the build failed");
    Report(state, growth);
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
    const Growth growth
        = MeasureGrowth(state, [&] { failed |= BuildMusicFile(writer, m, path, 0, 5.0).failed(); });
    if (failed)
        state.SkipWithError("the build failed");
    Report(state, growth);
    QFile::remove(OutputPath());
}
BENCHMARK(MemoryPerBuildFileAlone)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
