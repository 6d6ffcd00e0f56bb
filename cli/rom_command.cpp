#include "rom_command.h"

#include "commands.h"
#include "input_file.h"

#include "megadrive/rom_builder.h"
#include "output/output_file.h"

#include <cerrno>

namespace {

int Fail(std::FILE* err, const std::string& subject, const std::string& message)
{
    std::fprintf(err, "ombrix-music: %s: %s\n", subject.c_str(), message.c_str());
    return kExitFailed;
}

std::string ReasonOf(const OutError& error)
{
    if (error.code == EISDIR)
        return "is a directory";
    if (error.code == EFBIG)
        return error.reason + ": not music data";
    return error.reason;
}

} // namespace

int RunRom(const Arguments& a, std::FILE* err)
{
    const InputFile read = ReadInputFile(a.input, err);
    if (!read.ok)
        return Fail(err, a.input, ReasonOf(read.error));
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
        rom.title = RomTitle(a.song);
    }
    const RomResult image = BuildRom(read.bytes, rom);
    if (!image.ok)
        return Fail(err, a.input, image.error);
    const OutError written = WriteFileAtomically(a.output, image.bytes);
    if (written.failed())
        return Fail(err, a.output, "cannot write: " + written.reason);
    return kExitOk;
}
