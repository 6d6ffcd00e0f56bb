#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Exit statuses: success; a file that breaks the layout, or input and output that fail;
// a command line that is wrong.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Runs the command line `words` (without the program's name). Results go to `out`, the
// one-line messages of failure and the progress bar to `err`.
int RunCommandLine(const std::vector<std::string>& words, std::FILE* out, std::FILE* err);
