#include "rom_command.h"

#include "commands.h"
#include "input_file.h"

#include "megadrive/rom_builder.h"
#include "output/output_file.h"

namespace {

// The largest song the editor can make compiles to well under a megabyte.
constexpr std::size_t kMaxInputSize = 16 * 1024 * 1024;

int Fail(std::FILE* err, const std::string& subject, const std::string& message)
{
    std::fprintf(err, "ombrix-music: %s: %s\n", subject.c_str(), message.c_str());
    return kExitFailed;
}

} // namespace

int RunRom(const Arguments& a, std::FILE* err)
{
    const ReadResult read = ReadWholeFile(a.input, kMaxInputSize);
    if (!read.ok)
        return Fail(err, a.input, read.error.reason);
    RomSong song;
    song.loop = a.loop;
    OutError songError;
    if (!a.song.empty() && !ReadSongPatches(a.song, err, song.patches, songError))
        return Fail(err, a.song, songError.reason);
    const RomResult rom = BuildRom(read.bytes, song);
    if (!rom.ok)
        return Fail(err, a.input, rom.error);
    const OutError written = WriteFileAtomically(a.output, rom.bytes);
    if (written.failed())
        return Fail(err, a.output, "cannot write: " + written.reason);
    return kExitOk;
}
