#pragma once

#include "output/byte_sink.h"

#include <cstdio>
#include <string>

// The one-line failure every command reports, "ombrix-music: NAME: message", the name shown
// as it is or, when it holds a line break, a quote or a byte that is not UTF-8, quoted and
// escaped (ShownName). Returns the exit status 1.
int Fail(std::FILE* err, const std::string& subject, const std::string& message);

// The system's reason as the tool words it: "is a directory" for a folder.
std::string ReasonOf(const OutError& error);

// The same for a file read as input, where a file too long to be music data says so.
std::string InputReasonOf(const OutError& error);
