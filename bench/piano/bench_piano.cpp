// The hit test runs on every pointer move over the keyboard; the layer function makes the picture.
#include "editor/keyboard_picture.h"
#include "editor/piano_hit_test.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A reader over the picture in memory, as the main window has it.
std::vector<std::int32_t> MakePicture()
{
    std::vector<std::int32_t> pixels(kKeyboardWidth * kKeyboardHeight);
    for (std::int32_t y = 0; y < kKeyboardHeight; ++y) {
        for (std::int32_t x = 0; x < kKeyboardWidth; ++x)
            pixels[y * kKeyboardWidth + x] = KeyboardPixel(x, y);
    }
    return pixels;
}

void BM_HitTestAcrossTheKeyboard(benchmark::State& state)
{
    const std::vector<std::int32_t> pixels = MakePicture();
    const PianoPixelReader reader = [&pixels](std::int32_t x, std::int32_t y) {
        if (x < 0 || x >= kKeyboardWidth || y < 0 || y >= kKeyboardHeight)
            return -1;
        return pixels[y * kKeyboardWidth + x];
    };
    float x = 0.0F;
    for (auto _ : state) {
        const PianoHit hit = PianoHitTest(x, 20.0F, 2, reader);
        benchmark::DoNotOptimize(hit);
        x = x >= 505.0F ? 0.0F : x + 1.0F;
    }
}
BENCHMARK(BM_HitTestAcrossTheKeyboard);

void BM_MakeWholePicture(benchmark::State& state)
{
    for (auto _ : state) {
        std::int32_t sum = 0;
        for (std::int32_t y = 0; y < kKeyboardHeight; ++y) {
            for (std::int32_t x = 0; x < kKeyboardWidth; ++x)
                sum ^= KeyboardPixel(x, y);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_MakeWholePicture);

} // namespace

BENCHMARK_MAIN();
