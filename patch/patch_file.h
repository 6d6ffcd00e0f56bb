#pragma once

#include "fm_patch.h"
#include "patch_formats.h"

#include <cstdint>
#include <string>
#include <vector>

// A patch read from a file, its format chosen by the extension; or why not, as one message
// naming the file and the fault:
//   Cannot read "bass.tfi": a TFI file is 42 bytes, this one has 41
// A patch from a format without names is named after the file ("bass" for "bass.tfi").
struct PatchFileRead {
    bool ok = false;
    FmPatch patch;
    std::string error;
    std::vector<std::string> notes; // what the file held that the patch leaves out
};

PatchFileRead ReadPatchFile(const std::string& path);

// The same for bytes already read from `path`.
PatchFileRead ReadPatchBytes(std::span<const std::uint8_t> bytes, const std::string& path);

// The bytes to save `patch` as at `path`, TFI or DMP by its extension; or the message why
// not (another extension, a field out of its range).
struct PatchFileBytes {
    bool ok = false;
    std::vector<std::uint8_t> bytes;
    std::string error;
};

PatchFileBytes PatchBytesForPath(const FmPatch& patch, const std::string& path);

// Saves `patch` at `path` as PatchBytesForPath makes it, through the output-file module (an
// older file stays until the new one is complete). "" on success, else the one-line message.
std::string SavePatchFile(const FmPatch& patch, const std::string& path);

// The largest file any patch reader takes (an OPM bank of a few hundred patches).
constexpr std::size_t kMaxPatchFileSize = 1 << 20;
