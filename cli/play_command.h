#pragma once

#include "arguments.h"

#include <cstdio>

// ombrix-music play FILE [--from STEP] [--watch]: plays the file through the sound output,
// with its progress on `err` when that is a terminal; --watch plays it again from the top
// whenever a new build replaces it, until Ctrl-C.
int RunPlay(const Arguments& a, std::FILE* out, std::FILE* err);
