// "Build Music Data!" on the largest song, from the menu action to the message box, beside the
// same file written without the window (to tell the event processing per step from the rest).
#include "build/music_build.h"
#include "build/packed_writer.h"
#include "editor/form1.h"
#include "song/cell_codes.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <benchmark/benchmark.h>

namespace {

// Every cell of the longest song filled, notes and key-offs by turns.
void FillLargestSong(Module1& m)
{
    m.reset();
    m.ExtendSongToCursor(Module1::kMaxSongLength - 1);
    for (std::int32_t step = 0; step < m.SongLength; ++step)
        for (std::int32_t track = 0; track < Module1::kTracks; ++track)
            m.cell(track, step) = (step + track) % 3 == 0
                ? kCellKeyOff
                : EncodeNote((step + track) % 8, step % 7, step % 2);
}

QString OutputPath() { return QCoreApplication::applicationDirPath() + "/" + kOutputFileName; }

// Answers the build's box as soon as its own event loop runs, and keeps its title.
class BoxAnswerer : public QObject {
public:
    QString lastTitle;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show) {
            lastTitle = box->windowTitle();
            QMetaObject::invokeMethod(
                box, [box] { box->done(QMessageBox::Ok); }, Qt::QueuedConnection);
        }
        return false;
    }
};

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

} // namespace
