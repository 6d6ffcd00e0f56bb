#pragma once

#include "arguments.h"

#include <cstdio>

// ombrix-music rom FILE -o OUT.md [--loop]: a cartridge image that plays FILE on the console.
int RunRom(const Arguments& a, std::FILE* out, std::FILE* err);
