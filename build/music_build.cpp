/*
 * Runs a build from opening the output to closing or dropping it. WriteMusic sends the header and
 * the compiled words for both the file and the memory build, so the two share one byte layout.
 */
#include "music_build.h"

#include "build/header_bytes.h"

#include <cerrno>
#include <memory>

bool WriteMusic(PackedWriter& writer, const Module1& song, std::int32_t intro, double tempo,
    const StepCallback& beforeStep, const CancelCheck& cancelled)
{
    writer.WriteOutByte(IntroLow(intro));
    writer.WriteOutByte(IntroHigh(intro));
    for (const std::int32_t byte : TempoBytes(tempo))
        writer.WriteOutByte(byte);
    return CompileSong(
        song, [&writer](std::int32_t word) { writer.WriteOut(word); }, beforeStep, cancelled);
}

OutError BuildMusicFile(PackedWriter& writer, const Module1& song, const std::string& path,
    std::int32_t intro, double tempo, const StepCallback& beforeStep, const CancelCheck& cancelled)
{
    writer.OpenOut(path);
    if (!WriteMusic(writer, song, intro, tempo, beforeStep, cancelled)) {
        // Dropped, not closed: CloseOut would put an end mark on half a song.
        writer.CloseOutOnUnload();
        return OutError::Make("build", path, ECANCELED);
    }
    return writer.CloseOut();
}

std::vector<std::uint8_t> CompileToBytes(const Module1& song, std::int32_t intro, double tempo)
{
    std::vector<std::uint8_t> bytes;
    PackedWriter writer;
    writer.OpenOut(std::make_unique<MemorySink>(bytes));
    WriteMusic(writer, song, intro, tempo);
    // Adds the end mark, so it has to run before the bytes are returned.
    writer.CloseOut();
    return bytes;
}
