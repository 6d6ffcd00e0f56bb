#include "music_build.h"

#include "build/header_bytes.h"
#include "build/packed_writer.h"

#include <memory>

void WriteMusic(Module1& writer, const Module1& song, std::int32_t intro, double tempo,
    const StepCallback& beforeStep)
{
    WriteOutByte(writer, IntroLow(intro));
    WriteOutByte(writer, IntroHigh(intro));
    for (const std::int32_t byte : TempoBytes(tempo))
        WriteOutByte(writer, byte);
    CompileSong(
        song, [&writer](std::int32_t word) { WriteOut(writer, word); }, beforeStep);
}

OutError BuildMusicFile(Module1& m, const std::string& path, std::int32_t intro, double tempo,
    const StepCallback& beforeStep)
{
    OpenOut(m, path);
    WriteMusic(m, m, intro, tempo, beforeStep);
    return CloseOut(m);
}

std::vector<std::uint8_t> CompileToBytes(const Module1& song, std::int32_t intro, double tempo)
{
    std::vector<std::uint8_t> bytes;
    Module1 writer;
    OpenOut(writer, std::make_unique<MemorySink>(bytes));
    WriteMusic(writer, song, intro, tempo);
    CloseOut(writer);
    return bytes;
}
