#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the command line asks for.
struct Arguments {
    enum class Command {
        None,
        Help,
        Version,
        List,
        Check,
        Vgm,
        Wav,
        Rom,
        Build,
        Play,
        Patch,
        Driver
    };
    Command command = Command::None;
    std::string word; // the command as given: its line in the command table
    std::string input;
    std::vector<std::string> inputs; // every FILE: driver takes several, the others one
    std::string output; // -o, --output
    bool quiet = false; // -q, --quiet: no progress bar
    std::int64_t fromStep = 0; // play --from STEP
    bool fromGiven = false;
    bool watch = false; // play --watch
    bool loop = false; // --loop: the ROM starts the song again at its end
    std::int32_t loops = 0; // --loops N: wav plays a song file's loop N more times
    bool loopsGiven = false;
    std::string song; // --song: the song file whose six patches vgm, wav and rom play (and the ROM
                      // its title)
    // --patch TRACK=FILE: a patch file on track 1..6 (index 0..5) of vgm, wav, rom and play.
    struct TrackPatch {
        int track = 0;
        std::string file;
    };
    std::vector<TrackPatch> trackPatches;
    bool oldDmp = false; // patch --old-dmp: FILE is a DMP file this program wrote before
    std::string error; // set when the command line is wrong; one line
};

// The files a command reads, besides FILE: --song's and --patch's (without an OPM choice).
std::vector<std::string> OtherInputs(const Arguments& a);

// Parses the words after the program's name: a command, its file and the options, in any
// order; "--" ends the options.
Arguments ParseArguments(const std::vector<std::string>& words);
