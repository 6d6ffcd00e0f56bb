#include "arguments.h"

namespace {

Arguments::Command CommandOf(const std::string& word)
{
    if (word == "list")
        return Arguments::Command::List;
    if (word == "check")
        return Arguments::Command::Check;
    if (word == "vgm")
        return Arguments::Command::Vgm;
    if (word == "wav")
        return Arguments::Command::Wav;
    if (word == "rom")
        return Arguments::Command::Rom;
    if (word == "build")
        return Arguments::Command::Build;
    return Arguments::Command::None;
}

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
    bool outputGiven = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (optionsEnded || w.empty() || w[0] != '-' || w == "-") {
            operands.push_back(w);
        } else if (w == "--") {
            optionsEnded = true;
        } else if (w == "-h" || w == "--help") {
            a.command = Arguments::Command::Help;
            return a;
        } else if (w == "--version") {
            a.command = Arguments::Command::Version;
            return a;
        } else if (w == "-q" || w == "--quiet") {
            a.quiet = true;
        } else if (w == "--loop") {
            a.loop = true;
        } else if (w == "--song") {
            if (i + 1 >= words.size() || words[i + 1].empty())
                return Wrong("option --song needs a song file");
            a.song = words[++i];
        } else if (w.rfind("--song=", 0) == 0) {
            a.song = w.substr(7);
            if (a.song.empty())
                return Wrong("option --song needs a song file");
        } else if (w == "-o" || w == "--output") {
            if (i + 1 >= words.size())
                return Wrong("option " + w + " needs a file name");
            a.output = words[++i];
            outputGiven = true;
        } else if (w.rfind("--output=", 0) == 0) {
            a.output = w.substr(9);
            outputGiven = true;
        } else if (w.size() > 2 && w.rfind("-o", 0) == 0) {
            a.output = w.substr(2);
            outputGiven = true;
        } else {
            return Wrong("unknown option " + w);
        }
    }
    if (operands.empty())
        return Wrong("no command given");
    a.command = CommandOf(operands[0]);
    if (a.command == Arguments::Command::None)
        return Wrong("unknown command " + operands[0]);
    const bool build = a.command == Arguments::Command::Build;
    if (operands.size() < 2)
        return Wrong(operands[0] + (build ? " needs a song file" : " needs a music data file"));
    if (operands.size() > 2)
        return Wrong("unexpected argument " + operands[2]);
    a.input = operands[1];
    const bool writes = a.command == Arguments::Command::Vgm || a.command == Arguments::Command::Wav
        || a.command == Arguments::Command::Rom;
    if (writes && (!outputGiven || a.output.empty()))
        return Wrong(operands[0] + " needs an output file: -o FILE");
    if (a.loop && a.command != Arguments::Command::Rom)
        return Wrong("--loop is only for rom");
    if (!a.song.empty() && a.command != Arguments::Command::Rom)
        return Wrong("--song is only for rom");
    if (build) {
        // Like the window's build: output.bin, here in the current folder.
        if (!outputGiven)
            a.output = "output.bin";
        else if (a.output.empty())
            return Wrong("build needs an output file name after -o");
        return a;
    }
    if (!writes && outputGiven)
        return Wrong(operands[0] + " writes no file: -o is not for it");
    return a;
}
