/*
 * Bundles one or more songs with the sound driver and writes the package into a folder. RunDriver
 * works in stages, and the order matters: read all the inputs, build the package in memory, make
 * the folder, compare every target path with the inputs, and only then write. A fault in a song or
 * in the package therefore leaves the disk as it was.
 */
#include "driver_command.h"

#include "input_file.h"
#include "tool_messages.h"

#include "megadrive/driver_package.h"
#include "megadrive/rom_header.h"
#include "output/output_file.h"
#include "output/same_file.h"

#include <filesystem>
#include <system_error>

int RunDriver(const Arguments& a, std::FILE* out, std::FILE* err)
{
    std::vector<PackageSong> songs;
    for (const std::string& path : a.inputs) {
        const InputFile read = ReadInputFile(path, err);
        if (!read.ok)
            return Fail(err, path, InputReasonOf(read.error));
        PackageSong song;
        song.music = read.bytes;
        song.song.patches = read.patches;
        // Only a song file gets a title here; for plain music data the title keeps its default and
        // the patches are the default ones that InputFile starts with.
        if (read.isSong)
            song.song.title = RomTitle(path);
        songs.push_back(std::move(song));
    }
    const DriverPackage package = BuildDriverPackage(songs);
    // With a single song the message names that song; with several it names the output folder, as
    // package.error is reported for the package as a whole.
    if (!package.ok)
        return Fail(err, a.inputs.size() == 1 ? a.input : a.output, package.error);
    std::error_code made;
    std::filesystem::create_directories(a.output, made);
    // An existing folder is no error for create_directories, so a second run into the same place
    // works. The is_directory test also covers a path that exists as something other than a
    // folder.
    if (made || !std::filesystem::is_directory(a.output))
        return Fail(err, a.output, "cannot make the folder: " + made.message());
    // Every file is checked before the first is written, so that no song is overwritten.
    for (const PackageFile& file : package.files) {
        const std::string path = a.output + "/" + file.name;
        if (!InputReplacedBy(path, a.inputs).empty())
            return Fail(err, path, "cannot write: it is an input file, which stays as it was");
    }
    for (const PackageFile& file : package.files) {
        const std::string path = a.output + "/" + file.name;
        const OutError error = WriteFileAtomically(path, file.bytes);
        if (error.failed())
            return Fail(err, path, ReasonOf(error));
    }
    std::fprintf(out, "%zu songs, the driver and the example game written to %s\n", songs.size(),
        a.output.c_str());
    return 0;
}
