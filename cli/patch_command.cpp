/*
 * Reads patch files and shows, converts or assigns them. ReadNamedPatch is the common entry: it
 * splits a bank choice from the path, reads the patch and prints its warnings. RunPatch prints the
 * result as text or encodes it in another format, while ReadTrackPatches and PutTrackPatches serve
 * the commands that play music, first collecting the --patch files and then laying them over the
 * song's patches.
 */
#include "patch_command.h"

#include "commands.h"
#include "tool_messages.h"
#include "tool_output.h"

#include "patch/patch_formats.h"
#include "patch/patch_text.h"

namespace {

void Warn(std::FILE* err, const std::string& file, const std::string& what)
{
    std::fprintf(err, "ombrix-music: %s: warning: %s\n", ShownName(file).c_str(), what.c_str());
}

// "a" and "b" become "a, b"; an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

// The patch named by `argument` ("bank.opm:3" a patch of a bank); its warnings on `err`.
PatchFileRead ReadNamedPatch(const std::string& argument, bool earlierDmp, std::FILE* err)
{
    const PatchFileName name = SplitPatchChoice(argument);
    // The reader for earlier DMP files takes the path alone, so a choice after the name has no
    // effect there.
    const PatchFileRead read = earlierDmp ? ReadEarlierDmpFile(name.path)
                                          : ReadPatchFile(name.path, { name.choice, {} });
    if (!read.ok)
        return read;
    ReportPatchWarnings(err, argument, read);
    // A bank named without a choice gives its first patch: say so when it holds more.
    if (name.choice.empty() && PatchFormatOfPath(name.path) == PatchFormat::Opm) {
        // The file is read a second time, as a bank, only to count its patches and name the first
        // one. If that read fails the warning is skipped, and the patch already read still stands.
        const PatchBankRead bank = ReadPatchBank(name.path);
        if (bank.ok && bank.entries.size() > 1)
            Warn(err, argument,
                "took its first patch, @:" + bank.entries.front().number + " "
                    + bank.entries.front().name + ", of " + std::to_string(bank.entries.size())
                    + " (choose one with " + name.path + ":N or :NAME)");
    }
    return read;
}

} // namespace

// Warnings get a line each, while the fields that have no place in the chip are gathered into one
// line.
void ReportPatchWarnings(std::FILE* err, const std::string& file, const PatchFileRead& read)
{
    for (const std::string& warning : read.warnings)
        Warn(err, file, warning);
    if (!read.notes.empty())
        Warn(err, file, "left out, as a YM2612 patch has no place for it: " + Joined(read.notes));
}

int RunPatch(const Arguments& a, std::FILE* out, std::FILE* err)
{
    if (a.oldDmp && PatchFormatOfPath(a.input) != PatchFormat::Dmp)
        return Fail(err, a.input, "--old-dmp reads DMP files only");
    // Stays empty without -o, which selects the text listing below. With -o, the name's ending
    // picks the format, and one that cannot be written is refused before the input is read.
    std::optional<PatchFormat> format;
    if (!a.output.empty()) {
        format = PatchFormatOfPath(a.output);
        if (!format || !CanWritePatchFormat(*format))
            return Fail(err, a.output,
                "cannot write: patches are written as TFI or DMP (a name ending in .tfi or "
                ".dmp)");
    }
    const PatchFileRead read = ReadNamedPatch(a.input, a.oldDmp, err);
    if (!read.ok)
        return Fail(err, a.input, read.fault);
    if (!format) {
        const std::string lines = PatchToLines(read.patch);
        std::fwrite(lines.data(), 1, lines.size(), out);
        return kExitOk;
    }
    std::vector<std::string> lost;
    // Lost fields only cause a warning; the file is still written and the status does not change.
    for (const std::string& field : FieldsLostInFormat(read.patch, *format)) {
        if (field != "name") // the file's own name names the patch when it is read
            lost.push_back(field);
    }
    if (!lost.empty())
        Warn(err, a.output,
            std::string("a ") + PatchFormatName(*format) + " file does not keep " + Joined(lost)
                + ": written without it");
    return WriteToolOutput(a, out, err, EncodePatch(read.patch, *format));
}

// Reads just the files; nothing is applied until PutTrackPatches. It stops at the first failure
// with `status` set, and `files` may then be partly filled, so the caller must not go on to use
// it.
bool ReadTrackPatches(const Arguments& a, std::FILE* err, TrackPatchFiles& files, int& status)
{
    for (const Arguments::TrackPatch& given : a.trackPatches) {
        const PatchFileRead read = ReadNamedPatch(given.file, false, err);
        if (!read.ok) {
            status = Fail(err, given.file, read.fault);
            return false;
        }
        // The track is already an index, 0 to 5, for the 1 to 6 of the command line.
        files[static_cast<std::size_t>(given.track)] = read.patch;
    }
    return true;
}

// Must run after the song's patches are in place, since it overwrites them. Tracks without a
// --patch file are empty in `files` and keep what they had.
void PutTrackPatches(const TrackPatchFiles& files, SongPatches& patches)
{
    for (std::size_t track = 0; track < files.size(); ++track) {
        if (files[track])
            patches[track] = *files[track];
    }
}
