#pragma once

#include <span>
#include <string>

// The one check every writing command of the program and its tools goes through before it
// writes: an output must not be a file the command reads (the open song, FILE, --song, ...).
// Two names are one file when they reach the same device and inode, whatever path, symbolic
// link or hard link leads there.

// Whether both names reach one existing file.
bool IsSameFile(const std::string& a, const std::string& b);

// The first of `inputs` that `output` would replace, or "" when it replaces none of them.
std::string InputReplacedBy(const std::string& output, std::span<const std::string> inputs);
