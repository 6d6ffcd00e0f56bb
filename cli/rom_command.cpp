#include "rom_command.h"

#include "commands.h"
#include "tool_messages.h"
#include "tool_output.h"

#include "megadrive/rom_builder.h"
#include "output/output_file.h"

namespace {

// The largest song the editor can make compiles to well under a megabyte.
constexpr std::size_t kMaxInputSize = 16 * 1024 * 1024;

} // namespace

int RunRom(const Arguments& a, std::FILE* out, std::FILE* err)
{
    const ReadResult read = ReadWholeFile(a.input, kMaxInputSize);
    if (!read.ok)
        return Fail(err, a.input, InputReasonOf(read.error));
    RomSong song;
    song.loop = a.loop;
    const RomResult rom = BuildRom(read.bytes, song);
    if (!rom.ok)
        return Fail(err, a.input, rom.error);
    return WriteToolOutput(a, out, err, rom.bytes);
}
