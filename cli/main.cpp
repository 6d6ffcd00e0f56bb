// ombrix-music: lists, checks and renders the music data file, without a window.
#include "commands.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    try {
        // argc may be 0, with no program name to skip; the range is then empty.
        std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
        const int status = RunCommandLine(words, stdout, stderr);
        // Buffered output may fail only when flushed, so a full disk shows up here. That failure
        // replaces the command's own status, which could have been success.
        if (std::fflush(stdout) != 0) {
            std::fputs("ombrix-music: cannot write to standard output\n", stderr);
            return kExitFailed;
        }
        return status;
    } catch (const std::bad_alloc&) {
        std::fputs("ombrix-music: out of memory\n", stderr);
        return kExitFailed;
    }
}
