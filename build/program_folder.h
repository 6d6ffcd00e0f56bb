#pragma once

#include <string>

// The folder of the running program as the system names it, byte for byte: a folder name that
// is not valid UTF-8 stays exactly as it is. "" when the system cannot say.
std::string ProgramFolder();
