#pragma once

#include "arguments.h"

#include <cstdio>

// ombrix-music driver -o DIR SONG...: the sound driver, its 68000 include and C header, the
// songs' data and an example game (source and ROM) written into DIR.
int RunDriver(const Arguments& a, std::FILE* out, std::FILE* err);
