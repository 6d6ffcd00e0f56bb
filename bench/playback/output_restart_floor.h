#pragma once

// The floor of every benchmark that ends at the first block handed to the sound output: the
// output restarted until it pulls its first block, from a source that only gives silence.
#include "playback/sound_output.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

class SilentSource final : public SampleSource {
public:
    void fill(std::int16_t* stereo, std::size_t frames) override
    {
        std::fill(stereo, stereo + 2 * frames, std::int16_t { 0 });
        if (pulled.load() == std::chrono::steady_clock::time_point {})
            pulled = std::chrono::steady_clock::now();
    }
    std::atomic<std::chrono::steady_clock::time_point> pulled {};
};

inline void BM_FloorOutputRestartToFirstBlock(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    SilentSource source;
    const std::unique_ptr<SoundOutput> output = MakeSoundOutput();
    if (!output->open(source)) {
        state.SkipWithError(output->error().c_str());
        return;
    }
    for (auto _ : state) {
        const auto start = Clock::now();
        output->stop();
        source.pulled = Clock::time_point {};
        output->start();
        while (source.pulled.load() == Clock::time_point {})
            std::this_thread::yield();
        state.SetIterationTime(std::chrono::duration<double>(source.pulled.load() - start).count());
    }
    output->stop();
    state.counters["latency_ms"] = 1000.0 * output->latencyFrames() / kOutputSampleRate;
}
