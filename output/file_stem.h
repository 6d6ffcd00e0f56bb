#pragma once

#include <string>

// A file's name without its folder and its last extension ("kits/Kick.wav" is "Kick"): what
// a patch or a sample read from a file is called.
std::string FileStem(const std::string& path);
