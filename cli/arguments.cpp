/*
 * Turns the words of a command line into an Arguments value, or into one whose error says what is
 * wrong. ParseArguments goes through the words once, setting options and gathering operands. Only
 * then does it look up the command and check which options suit it, since options may stand before
 * the command. The first fault found ends the parse. OtherInputs works on the finished value and
 * lists the files named by options.
 */
#include "arguments.h"

#include "command_table.h"

#include "build/packed_writer.h"
#include "output/byte_sink.h"
#include "patch/patch_file.h"

namespace {

// A step number for --from: decimal digits only, at most what a song can hold.
bool ParseStep(const std::string& text, std::int64_t& step)
{
    // Nine digits can't overflow std::stoll, and with digits only it can't throw. Empty text and
    // signs are refused here too.
    if (text.empty() || text.size() > 9
        || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    step = std::stoll(text);
    return true;
}

// "2=bass.tfi" for --patch: a track 1 to 6 and a file.
bool ParseTrackPatch(const std::string& text, Arguments::TrackPatch& patch)
{
    const std::size_t equals = text.find('=');
    // The = must be the second character, which also rules out empty text before text[0] is read.
    // "2=bass.tfi" gives track 1, counted from 0, and the file "bass.tfi"; "2=" is too short.
    if (equals != 1 || text[0] < '1' || text[0] > '6' || text.size() < 3)
        return false;
    patch.track = text[0] - '1';
    patch.file = text.substr(2);
    return true;
}

// Starts from a fresh Arguments, so nothing parsed before the fault reaches the caller.
Arguments Wrong(std::string why)
{
    Arguments a;
    a.error = std::move(why);
    return a;
}

} // namespace

Arguments ParseArguments(const std::vector<std::string>& words)
{
    Arguments a;
    std::vector<std::string> operands;
    bool optionsEnded = false;
    // Kept apart from a.output, so that an empty name can be told from no option at all when the
    // command is checked.
    bool outputGiven = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        // A lone "-" and an empty word count as operands. So does everything after "--", which
        // lets a file name begin with a dash.
        if (optionsEnded || w.empty() || w[0] != '-' || w == "-") {
            operands.push_back(w);
        } else if (w == "--") {
            optionsEnded = true;
        } else if (w == "-h" || w == "--help") {
            // Returns at once, so later words go unchecked, but a fault in an earlier word has
            // already been reported.
            a.command = Arguments::Command::Help;
            return a;
        } else if (w == "--version") {
            a.command = Arguments::Command::Version;
            return a;
        } else if (w == "-q" || w == "--quiet") {
            a.quiet = true;
        } else if (w == "--loop") {
            a.loop = true;
        } else if (w == "--loops" || w.rfind("--loops=", 0) == 0) {
            // "--loops" has 7 characters, so a longer word carries its value after the =.
            // "--loops=" is joined too: its empty value fails in ParseStep rather than taking the
            // next word.
            const bool joined = w.size() > 7;
            if (!joined && i + 1 >= words.size())
                return Wrong("option --loops needs a number from 0 to 99");
            // The next word is taken as the value whatever it looks like, and ++i keeps the loop
            // from reading it again as an option.
            const std::string value = joined ? w.substr(8) : words[++i];
            std::int64_t loops = 0;
            if (!ParseStep(value, loops) || loops > 99)
                return Wrong("option --loops needs a number from 0 to 99, not \"" + value + "\"");
            a.loops = static_cast<std::int32_t>(loops);
            a.loopsGiven = true;
        } else if (w == "--song") {
            if (i + 1 >= words.size() || words[i + 1].empty())
                return Wrong("option --song needs a song file");
            a.song = words[++i];
        } else if (w.rfind("--song=", 0) == 0) {
            a.song = w.substr(7);
            if (a.song.empty())
                return Wrong("option --song needs a song file");
        } else if (w == "--patch" || w.rfind("--patch=", 0) == 0) {
            const bool joined = w.size() > 7;
            if (!joined && i + 1 >= words.size())
                return Wrong("option --patch needs TRACK=FILE, TRACK from 1 to 6");
            const std::string value = joined ? w.substr(8) : words[++i];
            Arguments::TrackPatch patch;
            if (!ParseTrackPatch(value, patch))
                return Wrong(
                    "option --patch needs TRACK=FILE, TRACK from 1 to 6, not " + ShownName(value));
            // A track may be given once only, whereas a repeated --song or -o replaces the earlier
            // one.
            for (const Arguments::TrackPatch& given : a.trackPatches) {
                if (given.track == patch.track)
                    return Wrong(
                        "option --patch gives track " + std::to_string(patch.track + 1) + " twice");
            }
            a.trackPatches.push_back(patch);
        } else if (w == "--old-dmp") {
            a.oldDmp = true;
        } else if (w == "-o" || w == "--output") {
            if (i + 1 >= words.size())
                return Wrong("option " + w + " needs a file name");
            a.output = words[++i];
            outputGiven = true;
        } else if (w == "--from" || w.rfind("--from=", 0) == 0) {
            const bool joined = w.size() > 6;
            if (!joined && i + 1 >= words.size())
                return Wrong("option --from needs a step number");
            const std::string value = joined ? w.substr(7) : words[++i];
            if (!ParseStep(value, a.fromStep))
                return Wrong("option --from needs a step number, not \"" + value + "\"");
            a.fromGiven = true;
        } else if (w == "--watch") {
            a.watch = true;
        } else if (w.rfind("--output=", 0) == 0) {
            a.output = w.substr(9);
            outputGiven = true;
        } else if (w.size() > 2 && w.rfind("-o", 0) == 0) {
            // The short form takes its value directly: "-osong.vgm" gives "song.vgm".
            a.output = w.substr(2);
            outputGiven = true;
        } else {
            return Wrong("unknown option " + ShownName(w));
        }
    }
    if (operands.empty())
        return Wrong("no command given");
    // The first operand is the command, wherever it stands among the options.
    const ToolCommand* tool = FindCommand(operands[0]);
    if (!tool)
        return Wrong("unknown command " + ShownName(operands[0]));
    a.command = tool->command;
    a.word = operands[0];
    if (operands.size() < 2)
        return Wrong(operands[0] + " needs " + std::string(tool->fileKind));
    if (operands.size() > 2 && a.command != Arguments::Command::Driver)
        return Wrong("unexpected argument " + ShownName(operands[2]));
    // Driver alone may take several files; input is the first of them and inputs holds them all.
    a.input = operands[1];
    a.inputs.assign(operands.begin() + 1, operands.end());
    // These checks wait until the command is known: "--loop wav x" passes the loop above and is
    // refused here.
    if (a.loop && a.command != Arguments::Command::Rom)
        return Wrong("--loop is only for rom");
    if (a.loopsGiven && a.command != Arguments::Command::Wav)
        return Wrong("--loops is only for wav");
    const bool takesSong = a.command == Arguments::Command::Vgm
        || a.command == Arguments::Command::Wav || a.command == Arguments::Command::Rom
        || a.command == Arguments::Command::Play;
    if (!a.song.empty() && !takesSong)
        return Wrong("--song is only for vgm, wav, rom and play");
    if (!a.trackPatches.empty() && !takesSong)
        return Wrong("--patch is only for vgm, wav, rom and play");
    if (a.oldDmp && a.command != Arguments::Command::Patch)
        return Wrong("--old-dmp is only for patch");
    // The command's table entry decides whether an output name is refused, optional, required or
    // filled in by default. An empty name, as from "--output=", is refused in every case.
    switch (tool->output) {
    case OutputUse::None:
        if (outputGiven)
            return Wrong(operands[0] + " writes no file: -o is not for it");
        break;
    case OutputUse::Optional:
        if (outputGiven && a.output.empty())
            return Wrong(operands[0] + " needs an output file name after -o");
        break;
    case OutputUse::Required:
        if (!outputGiven || a.output.empty())
            return Wrong(operands[0] + " needs an output file: -o FILE");
        break;
    case OutputUse::OutputBin:
        // Like the window's build: output.bin, here in the current folder.
        if (!outputGiven)
            a.output = kOutputFileName;
        else if (a.output.empty())
            return Wrong(operands[0] + " needs an output file name after -o");
        break;
    }
    const bool plays = a.command == Arguments::Command::Play;
    // When both are given, the message names --from.
    if (!plays && (a.fromGiven || a.watch))
        return Wrong(std::string(a.fromGiven ? "--from" : "--watch") + " is only for play");
    return a;
}

// The main input isn't listed. Of a patch choice only the path part is taken, and the song, if
// given, comes first.
std::vector<std::string> OtherInputs(const Arguments& a)
{
    std::vector<std::string> inputs;
    if (!a.song.empty())
        inputs.push_back(a.song);
    for (const Arguments::TrackPatch& patch : a.trackPatches)
        inputs.push_back(SplitPatchChoice(patch.file).path);
    return inputs;
}
