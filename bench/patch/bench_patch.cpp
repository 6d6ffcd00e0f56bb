// Reading patches: a binary file, the largest OPM text the reader takes when its only patch
// stands at the end, a song file's patch line, and the register writes of a patch.
#include "patch/builtin_patches.h"
#include "patch/patch_file.h"
#include "patch/patch_formats.h"
#include "patch/patch_text.h"
#include "patch/register_writes.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_DecodeTfi(benchmark::State& state)
{
    const std::vector<std::uint8_t> tfi = EncodeTfi(BuiltInPatches()[4]);
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeTfi(tfi));
}
BENCHMARK(BM_DecodeTfi);

// Comment lines up to the size limit, then one patch: every byte is looked at.
void BM_DecodeOpmLargest(benchmark::State& state)
{
    std::string text;
    while (text.size() < kMaxPatchFileSize - 400)
        text += "// a comment line of a bank that holds many voices, none of them yet\n";
    text += "@:0 Last\nCH: 64 5 3 1 2 120 0\n"
            "M1: 20 5 2 7 3 35 1 2 3 0 0\nC1: 31 8 1 6 2 10 0 1 0 0 128\n"
            "M2: 18 4 0 5 1 40 2 4 7 0 0\nC2: 25 6 3 8 4 2 3 1 5 0 0\n";
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    for (auto _ : state) {
        const PatchDecode read = DecodeOpm(bytes);
        if (!read.ok())
            state.SkipWithError(read.fault.c_str());
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeOpmLargest)->Unit(benchmark::kMillisecond);

void BM_PatchFromText(benchmark::State& state)
{
    const std::string text = PatchToText(BuiltInPatches()[2]);
    for (auto _ : state)
        benchmark::DoNotOptimize(PatchFromText(text));
}
BENCHMARK(BM_PatchFromText);

void BM_PatchRegisterWrites(benchmark::State& state)
{
    const FmPatch& patch = BuiltInPatches()[3];
    for (auto _ : state)
        benchmark::DoNotOptimize(PatchRegisterWrites(patch, 4));
}
BENCHMARK(BM_PatchRegisterWrites);

} // namespace

BENCHMARK_MAIN();
