#pragma once

#include "arguments.h"

#include "patch/fm_patch.h"
#include "patch/patch_file.h"

#include <array>
#include <cstdio>
#include <optional>

// ombrix-music patch FILE: the patch one field a line, in the song file's notation; with -o,
// converted to the format the output's extension names (TFI or DMP). --old-dmp reads FILE as
// this program wrote DMP files before.
int RunPatch(const Arguments& a, std::FILE* out, std::FILE* err);

// The patch files of --patch, each for its track (index 0..5), read once.
using TrackPatchFiles = std::array<std::optional<FmPatch>, 6>;

// Reads them, reporting each one's warnings on `err`; false, with the exit status after the
// one-line message, when one cannot be read.
bool ReadTrackPatches(const Arguments& a, std::FILE* err, TrackPatchFiles& files, int& status);

// Puts each file's patch over its track's: over the song's own and over the default.
void PutTrackPatches(const TrackPatchFiles& files, SongPatches& patches);

// "ombrix-music: FILE: warning: ..." for what `read` left out and read otherwise than it stands.
void ReportPatchWarnings(std::FILE* err, const std::string& file, const PatchFileRead& read);
