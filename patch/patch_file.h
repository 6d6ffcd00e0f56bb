#pragma once

#include "fm_patch.h"
#include "patch_formats.h"

#include <cstdint>
#include <optional>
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
    std::string fault; // the error without "Cannot read "NAME": "
    std::vector<std::string> notes; // what the file held that the patch leaves out
    std::vector<std::string> warnings; // what was read otherwise than the bytes say
};

// Which patch of an OPM bank to take (other formats hold one): the first when `choice` is
// empty, else the one whose number after "@:" is `choice` (digits) or whose name is (any
// case). For one patch at a known place in the file, `index` counts the "@:" lines from 0.
struct PatchChoice {
    std::string text;
    std::optional<std::size_t> index;
};

PatchFileRead ReadPatchFile(const std::string& path, const PatchChoice& choice = {});

// The same for bytes already read from `path`.
PatchFileRead ReadPatchBytes(
    std::span<const std::uint8_t> bytes, const std::string& path, const PatchChoice& choice = {});

// A DMP file as this program wrote them before it wrote them as other programs do
// (DecodeEarlierDmp), to convert it.
PatchFileRead ReadEarlierDmpFile(const std::string& path);

// A patch file named on a command line, "bank.opm:3" or "bank.opm:Finger Bass" choosing a
// patch of an OPM bank: split at the colon after the last ".opm" (any case) when no "/"
// follows it.
struct PatchFileName {
    std::string path;
    std::string choice;
};
PatchFileName SplitPatchChoice(const std::string& argument);

// The patches of the OPM bank at `path`, to choose one from; or the message why not.
struct PatchBankRead {
    bool ok = false;
    std::vector<OpmBankEntry> entries;
    std::string error;
};
PatchBankRead ReadPatchBank(const std::string& path);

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
