// A press on the piano picture of composer mode's window (the note entered in the cursor's
// cell on track 1) to the first block of its preview handed to the sound output, against
// the floor: the sound output restarted until it pulls its first block, with nothing to
// emulate. Run under scripts/with-sound-server.sh where there is no desktop sound server.
#include "composer/composer_window.h"
#include "editor/picture_box.h"
#include "playback/window/composer_playback.h"

#include "output_restart_floor.h"
#include <QTest>
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

void BM_PianoPressToPreviewBlock(benchmark::State& state)
{
    ComposerWindow form;
    const auto playback = std::make_unique<ComposerPlayback>(form); // goes before the window
    form.show();
    const QPoint a4(168 + 12 + 24 * 5, 60); // A in the middle pictured octave
    for (auto _ : state) {
        const auto start = Clock::now();
        QTest::mousePress(form.Piano, Qt::LeftButton, {}, a4);
        while (playback->engine().firstBlockHanded() < start) {
            if (Clock::now() - start > std::chrono::seconds(2)) {
                state.SkipWithError(("no preview: " + playback->engine().error()).c_str());
                return;
            }
            std::this_thread::yield();
        }
        state.SetIterationTime(
            std::chrono::duration<double>(playback->engine().firstBlockHanded() - start).count());
        QTest::mouseRelease(form.Piano, Qt::LeftButton, {}, a4);
        playback->engine().stop();
    }
}
BENCHMARK(BM_PianoPressToPreviewBlock)->UseManualTime()->Unit(benchmark::kMillisecond);

// The floor of both (output_restart_floor.h).
BENCHMARK(BM_FloorOutputRestartToFirstBlock)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
