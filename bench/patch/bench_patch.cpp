// Reading patches: a binary file, the largest OPM text the reader takes when its only patch
// stands at the end, a 1 MiB OPM bank (listing its patches, and taking its last by name, the
// longest search) beside the floor of looking once at each of its lines, a song file's patch
// line, and the register writes of a patch.
#include "patch/builtin_patches.h"
#include "patch/patch_file.h"
#include "patch/patch_formats.h"
#include "patch/patch_text.h"
#include "patch/register_writes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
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

// A bank of patches as banks dumped from games are written, up to the size limit.
std::vector<std::uint8_t> LargestBank()
{
    std::string text = "//LFO: LFRQ AMD PMD WF NFRQ\n//@:[Num] [Name]\n";
    for (int n = 0;; ++n) {
        std::string patch = "\n// vgm offset = 000001d3, channels used = 1-------\n@:"
            + std::to_string(n) + " Voice " + std::to_string(n)
            + "\nLFO: 0 0 0 0 0\nCH: 64 7 4 0 0 120 0\n"
              "M1: 19 16  0 10 15   3  0  0  5 0 0\nC1: 31 20  0  9 15   4  0  7  0 0 0\n"
              "M2: 31 18  0  1 15  16  0  2  3 0 0\nC2: 31 17  0  9 15  30  0  1  3 0 0\n";
        if (text.size() + patch.size() > kMaxPatchFileSize)
            break;
        text += patch;
    }
    return { text.begin(), text.end() };
}

void BM_OpmBankEntries(benchmark::State& state)
{
    const std::vector<std::uint8_t> bank = LargestBank();
    for (auto _ : state)
        benchmark::DoNotOptimize(OpmBankEntries(bank));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bank.size()));
}
BENCHMARK(BM_OpmBankEntries)->Unit(benchmark::kMillisecond);

void BM_ReadOpmBankLastByName(benchmark::State& state)
{
    const std::vector<std::uint8_t> bank = LargestBank();
    const std::vector<OpmBankEntry> entries = OpmBankEntries(bank);
    const PatchChoice last { entries.back().name, {} };
    state.counters["patches"] = static_cast<double>(entries.size());
    for (auto _ : state) {
        const PatchFileRead read = ReadPatchBytes(bank, "bank.opm", last);
        if (!read.ok)
            state.SkipWithError(read.error.c_str());
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bank.size()));
}
BENCHMARK(BM_ReadOpmBankLastByName)->Unit(benchmark::kMillisecond);

// The floor: each line of the bank found once.
void BM_OpmBankLinesFloor(benchmark::State& state)
{
    const std::vector<std::uint8_t> bank = LargestBank();
    for (auto _ : state)
        benchmark::DoNotOptimize(std::count(bank.begin(), bank.end(), '\n'));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bank.size()));
}
BENCHMARK(BM_OpmBankLinesFloor)->Unit(benchmark::kMillisecond);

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
