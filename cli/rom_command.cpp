/*
 * Turns the input into a cartridge image: it reads the file, gathers title and patches, builds the
 * image and writes it through the shared output path. Nothing is opened for writing until the
 * build has succeeded, so a failure before that leaves the output as it was.
 */
#include "rom_command.h"

#include "commands.h"
#include "input_file.h"
#include "patch_command.h"
#include "tool_messages.h"
#include "tool_output.h"

#include "megadrive/rom_builder.h"
#include "output/output_file.h"

#include <cerrno>

namespace {

} // namespace

int RunRom(const Arguments& a, std::FILE* out, std::FILE* err)
{
    const InputFile read = ReadInputFile(a.input, err);
    if (!read.ok)
        return Fail(err, a.input, InputReasonOf(read.error));
    RomSong rom;
    rom.loop = a.loop;
    // The song's name and patches: from --song, or from FILE when that is a song file.
    rom.patches = read.patches;
    if (read.isSong)
        rom.title = RomTitle(a.input);
    if (!a.song.empty()) {
        OutError songError;
        if (!ReadSongPatches(a.song, err, rom.patches, songError))
            return Fail(err, a.song, ReasonOf(songError));
        // The name of --song wins over the input's, even when the input is itself a song file.
        rom.title = RomTitle(a.song);
    }
    TrackPatchFiles trackPatches;
    if (int status = kExitOk; !ReadTrackPatches(a, err, trackPatches, status))
        return status;
    // Put on last, so a track's --patch file wins over the patches of the input and of --song.
    PutTrackPatches(trackPatches, rom.patches);
    const RomResult image = BuildRom(read.bytes, rom);
    if (!image.ok)
        return Fail(err, a.input, image.error);
    return WriteToolOutput(a, out, err, image.bytes);
}
