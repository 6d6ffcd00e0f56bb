/*
 * Turns the words of a command line into an exit status. RunCommandLine parses them, answers help
 * and version itself, and otherwise finds the command's row in kCommands and calls its run
 * function, after RefuseOutputOntoInput for a command that can write. The vgm and wav commands
 * share a path: ReadChecked loads and checks the music and settles the patches, VgmOfInput turns
 * that into VGM bytes, and then RunVgm writes those bytes while RunWav renders them to sound. The
 * list, check and build commands need no patches and call ReadInputFile directly.
 */
#include "commands.h"

#include "arguments.h"
#include "command_table.h"
#include "driver_command.h"
#include "input_file.h"
#include "patch_command.h"
#include "play_command.h"
#include "progress_bar.h"
#include "rom_command.h"
#include "tool_messages.h"
#include "tool_output.h"

#include "chip/sequencer.h"
#include "player/music_check.h"
#include "player/music_file.h"
#include "player/music_list.h"
#include "player/timeline_vgm.h"
#include "player/vgm_loop.h"
#include "player/vgm_writer.h"
#include "player/wav_renderer.h"

#include <array>
#include <unistd.h>

#ifndef OMBRIX_VERSION
// Stands in when the build defines no version, so --version still prints a line: "ombrix-music
// unknown".
#define OMBRIX_VERSION "unknown"
#endif

namespace {

constexpr const char* kProgram = "ombrix-music";
// A plain literal, not generated from kCommands: a new command or option has to be described here
// as well as handled in the code. The exit statuses at its end must agree with kExitOk,
// kExitFailed and kExitUsage.
constexpr const char* kHelp
    = "Usage: ombrix-music COMMAND FILE [-o OUTPUT]\n"
      "Lists, checks and renders the music data file (output.bin) that \"Build Music Data!\"\n"
      "writes, playing it as a reference driver would. FILE may also be a song file (.ombrix),\n"
      "compiled in memory as the window's build compiles it.\n"
      "\n"
      "Commands:\n"
      "  list FILE             the header and one line per command word\n"
      "  check FILE            \"ok\", or the byte offset and the reason of the first fault\n"
      "  vgm FILE -o OUT.vgm   a VGM 1.50 file for the YM2612 that plays FILE\n"
      "  wav FILE -o OUT.wav   FILE rendered to a 44.1 kHz 16-bit stereo WAV file\n"
      "  rom FILE -o OUT.md    a Mega Drive cartridge image that plays FILE on the console\n"
      "  driver SONG... -o DIR the sound driver, its API and an example game for SONGs\n"
      "  build SONG [-o OUT]   the music data file of a song file (default: output.bin)\n"
      "  play FILE             FILE played on the sound output until its end or Ctrl-C\n"
      "  patch PATCH [-o OUT]  PATCH one field a line; with -o converted to OUT.tfi or .dmp\n"
      "\n"
      "PATCH is a patch file (TFI, VGI, DMP, Y12 or OPM text); BANK.opm:N or BANK.opm:NAME\n"
      "is the patch of an OPM bank with that number or name. Fields are named as a song file\n"
      "names them; bits the chip ignores are masked, with a warning that names the field.\n"
      "\n"
      "Options:\n"
      "  -o, --output FILE     the file that vgm, wav, rom, build and patch write; - for\n"
      "                        standard output; the folder that driver writes into\n"
      "  -q, --quiet           no progress bar while wav renders or play plays\n"
      "      --loop            the cartridge starts the song again at its end mark\n"
      "      --loops N         wav plays a song file's loop N more times after its end\n"
      "                        (0 to 99; the song needs a Loop step)\n"
      "      --from STEP       play from STEP, as list shows it in its Step column\n"
      "      --watch           play again from the top whenever a new build replaces FILE\n"
      "      --song SONGFILE   vgm, wav, rom and play take the six patches of this song\n"
      "                        file (default: FILE's own when it is a song file, else the\n"
      "                        default patch)\n"
      "      --patch TRACK=PATCH  vgm, wav, rom and play put the patch file PATCH on track\n"
      "                        TRACK (1-6), over the song's patch; once for each track\n"
      "      --old-dmp         patch reads PATCH as this program wrote DMP files before it\n"
      "                        wrote them as other programs do (to convert such a file)\n"
      "  -h, --help            this text\n"
      "      --version         the version\n"
      "\n"
      "Exit status: 0 on success; 1 when FILE breaks the layout or a file cannot be read or\n"
      "written; 2 when the command line is wrong. An output file appears only when complete.\n";

// Reads the input and checks it for the commands that play it; the patches are those of
// --song, else the input's own, and --patch's over them.
bool ReadChecked(const Arguments& a, std::FILE* err, MusicFile& file, SongPatches& patches,
    int& status, InputFile* input = nullptr)
{
    InputFile read = ReadInputFile(a.input, err);
    if (!read.ok) {
        status = Fail(err, a.input, InputReasonOf(read.error));
        return false;
    }
    // The order sets which patch wins: the input's own six first, then --song replaces all six,
    // then --patch replaces single tracks. With --song b and --patch 3=c.tfi, index 2 plays c.tfi
    // and the other five play b's patches.
    patches = read.patches;
    OutError songError;
    if (!a.song.empty() && !ReadSongPatches(a.song, err, patches, songError)) {
        status = Fail(err, a.song, ReasonOf(songError));
        return false;
    }
    TrackPatchFiles trackPatches;
    if (!ReadTrackPatches(a, err, trackPatches, status))
        return false;
    PutTrackPatches(trackPatches, patches);
    file = ReadMusicFile(read.bytes);
    // Reading alone does not refuse bad data; this check does, and it also needs the size of the
    // whole file. Callers may use `file` only when this function returns true.
    const CheckResult check = CheckMusicFile(file, read.bytes.size());
    if (!check.ok) {
        status = Fail(err, a.input, "not valid music data: " + CheckText(check));
        return false;
    }
    // Moved out last, because the steps above still read from `read`. A caller that passes no
    // `input` gets just the music and the patches.
    if (input != nullptr)
        *input = std::move(read);
    return true;
}

// A file that breaks off partway is still useful here: the lines that could be read are printed
// first, and the fault follows on `err` with the failing exit status.
int RunList(const Arguments& a, std::FILE* out, std::FILE* err)
{
    const InputFile read = ReadInputFile(a.input, err);
    if (!read.ok)
        return Fail(err, a.input, InputReasonOf(read.error));
    const MusicFile file = ReadMusicFile(read.bytes);
    const std::string listing = ListMusicFile(file);
    // Below the header's size there is not even a header to show, so nothing is printed and only
    // the fault is reported.
    if (read.bytes.size() >= kMusicHeaderSize)
        std::fwrite(listing.data(), 1, listing.size(), out);
    if (!file.readable)
        return Fail(err, a.input, "offset " + std::to_string(file.faultOffset) + ": " + file.fault);
    return kExitOk;
}

// The verdict is this command's result, so a fault found in the data goes to `out` just as "ok"
// does, and the exit status tells the two apart. Only a file that cannot be read is reported on
// `err`.
int RunCheck(const Arguments& a, std::FILE* out, std::FILE* err)
{
    const InputFile read = ReadInputFile(a.input, err);
    if (!read.ok)
        return Fail(err, a.input, InputReasonOf(read.error));
    const CheckResult check = CheckMusicFile(read.bytes);
    std::fprintf(out, "%s\n", CheckText(check).c_str());
    return check.ok ? kExitOk : kExitFailed;
}

// ReadInputFile has already compiled the song, so building is just writing its bytes. The isSong
// check is needed because a music data file reads successfully too and would otherwise be copied
// unchanged.
int RunBuild(const Arguments& a, std::FILE* out, std::FILE* err)
{
    const InputFile read = ReadInputFile(a.input, err);
    if (!read.ok)
        return Fail(err, a.input, InputReasonOf(read.error));
    if (!read.isSong)
        return Fail(
            err, a.input, "not a song file (its first line is not \"Tarnvel Ombrix Song 1\")");
    return WriteToolOutput(a, out, err, read.bytes);
}

// The VGM file that plays the input, for vgm and wav; false, with the exit status, after the
// message when the input cannot be read, is not valid, or is too long for the format.
bool VgmOfInput(const Arguments& a, std::FILE* err, VgmResult& vgm, int& status)
{
    MusicFile file;
    SongPatches patches;
    InputFile input;
    if (!ReadChecked(a, err, file, patches, status, &input))
        return false;
    // Two ways to the same VgmResult: a song that uses the whole chip is sequenced from its
    // ChipSong, anything else is written from the music data, which holds FM notes only. The
    // choice also decides where the length of a step comes from in the loop sum below.
    if (input.wholeChip) {
        // The song's PSG, samples, volumes and effects through the whole chip's sequencer,
        // with the patches --song and --patch chose.
        input.chip.patches.assign(patches.begin(), patches.end());
        vgm = WriteTimelineVgm(SequenceSong(input.chip).timeline);
    } else {
        vgm = WriteVgm(file, patches);
    }
    // Turns the loop step into a sample position in the VGM. At 6 frames a step, loop step 16 lies
    // 96 frames after songStart, and each frame is kSamplesPerFrame samples. The sum is done in 64
    // bits and narrowed only after the comparison with totalSamples.
    if (vgm.ok && input.loopStep >= 0) {
        const std::uint64_t samplesPerStep
            = static_cast<std::uint64_t>(
                  input.wholeChip ? input.chip.ticksPerStep : file.header.framesPerStep())
            * kSamplesPerFrame;
        const std::uint64_t loopSample
            = vgm.songStart + static_cast<std::uint64_t>(input.loopStep) * samplesPerStep;
        // A loop the file's last waits end before is no loop (the song's last steps are empty).
        if (loopSample < vgm.totalSamples)
            vgm.ok = SetVgmLoop(vgm.bytes, static_cast<std::uint32_t>(loopSample), vgm.error);
    }
    // Catches both kinds of failure, since SetVgmLoop puts its result and its message into the
    // same `ok` and `error` that the writers fill.
    if (!vgm.ok) {
        status = Fail(err, a.input, vgm.error);
        return false;
    }
    return true;
}

int RunVgm(const Arguments& a, std::FILE* out, std::FILE* err)
{
    VgmResult vgm;
    int status = kExitOk;
    if (!VgmOfInput(a, err, vgm, status))
        return status;
    return WriteToolOutput(a, out, err, vgm.bytes);
}

int RunWav(const Arguments& a, std::FILE* out, std::FILE* err)
{
    VgmResult vgm;
    int status = kExitOk;
    if (!VgmOfInput(a, err, vgm, status))
        return status;

    // Tests loopsGiven rather than the number, because --loops 0 is a valid request: it still goes
    // through UnrolledVgm and can fail there, while leaving the option out skips this step.
    if (a.loopsGiven) {
        std::vector<std::uint8_t> unrolled;
        std::string error;
        if (!UnrolledVgm(vgm.bytes, a.loops, unrolled, error))
            return Fail(err, a.input, "--loops: " + error);
        vgm.bytes = std::move(unrolled);
    }
    // Opened only after the input has been read, checked and unrolled, so a fault in any of those
    // ends the command before the output is touched.
    ToolOutput output(a, out, err);
    if (!output.open())
        return kExitFailed;
    ProgressBar bar(err);
    RenderProgress progress;
    // `progress` stays empty under --quiet or when `err` is not a terminal, so a redirected log
    // gets no updates of the bar. The lambda refers to `bar`, which therefore has to outlive the
    // RenderWav call.
    if (!a.quiet && ::isatty(::fileno(err)) == 1)
        progress = [&bar](std::uint64_t done, std::uint64_t total) { bar.update(done, total); };
    // The renderer hands its data to the sink as it goes instead of returning the whole WAV.
    const RenderResult rendered = RenderWav(vgm.bytes, output.sink(), progress, vgm.songStart);
    // Finished before the result is looked at, so the bar is ended on both paths and before a
    // failure message is written to the same stream.
    bar.finish();
    if (!rendered.ok)
        return output.fail("cannot render: " + rendered.error);
    // Reached only after a complete render; a failed one leaves through output.fail instead.
    return output.commit();
}

// Each row's OutputUse must match what its function does with a.output: RunCommandLine skips the
// check against overwriting an input for a row marked None. For driver, the required output is a
// folder, not a file.
constexpr std::array kCommands {
    ToolCommand { "list", Arguments::Command::List, "a music data file", OutputUse::None, RunList },
    ToolCommand {
        "check", Arguments::Command::Check, "a music data file", OutputUse::None, RunCheck },
    ToolCommand {
        "vgm", Arguments::Command::Vgm, "a music data file", OutputUse::Required, RunVgm },
    ToolCommand {
        "wav", Arguments::Command::Wav, "a music data file", OutputUse::Required, RunWav },
    ToolCommand {
        "rom", Arguments::Command::Rom, "a music data file", OutputUse::Required, RunRom },
    ToolCommand {
        "driver", Arguments::Command::Driver, "a music data file", OutputUse::Required, RunDriver },
    ToolCommand {
        "build", Arguments::Command::Build, "a song file", OutputUse::OutputBin, RunBuild },
    ToolCommand { "play", Arguments::Command::Play, "a music data file", OutputUse::None, RunPlay },
    ToolCommand {
        "patch", Arguments::Command::Patch, "a patch file", OutputUse::Optional, RunPatch },
};

} // namespace

// The match is exact, so case counts and abbreviations are not found. The pointer refers to the
// constant table and stays valid for the whole run.
const ToolCommand* FindCommand(std::string_view word)
{
    for (const ToolCommand& tool : kCommands) {
        if (tool.word == word)
            return &tool;
    }
    return nullptr;
}

// Failures of the command line itself give kExitUsage and are settled before a command runs; after
// that the status is whatever the command returns.
int RunCommandLine(const std::vector<std::string>& words, std::FILE* out, std::FILE* err)
{
    const Arguments a = ParseArguments(words);
    if (!a.error.empty()) {
        std::fprintf(err, "%s: %s (try --help)\n", kProgram, a.error.c_str());
        return kExitUsage;
    }
    // These cases have no row in kCommands, so they must return before the lookup below.
    switch (a.command) {
    case Arguments::Command::Help:
        std::fputs(kHelp, out);
        return kExitOk;
    case Arguments::Command::Version:
        std::fprintf(out, "%s %s\n", kProgram, OMBRIX_VERSION);
        return kExitOk;
    case Arguments::Command::None:
        return kExitUsage;
    default:
        break;
    }
    // The result is used without a null test, so a command word that ParseArguments accepts must
    // have its row in kCommands.
    const ToolCommand* tool = FindCommand(a.word);
    if (tool->output != OutputUse::None) {
        // A nonzero status means the output was refused, and it becomes the exit status before the
        // command can open anything.
        if (const int refused = RefuseOutputOntoInput(a, err))
            return refused;
    }
    return tool->run(a, out, err);
}
