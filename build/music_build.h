#pragma once

#include "output/byte_sink.h"
#include "build/compiler.h"
#include "song/module1.h"

#include <cstdint>
#include <string>
#include <vector>

// The whole build from the grid and the two settings to the music data file.
// `intro` is the Intro field's whole number; `tempo` is the Tempo field's numeric value as the
// build first reads it (64 and 0 both give the tempo bytes 00 00 00). Rewriting the Tempo
// field's text, and keeping tempos that do not fit a byte away (TempoFitsByte), is the
// caller's part.

// Writes the header and every word of `song` into the output open on `writer`.
void WriteMusic(Module1& writer, const Module1& song, std::int32_t intro, double tempo,
    const StepCallback& beforeStep = {});

// Compiles m's song into the file at `path` through m's packed writer: OpenOut, header, words,
// CloseOut. Returns the first failure; on failure no file is left at `path`.
OutError BuildMusicFile(Module1& m, const std::string& path, std::int32_t intro, double tempo,
    const StepCallback& beforeStep = {});

// The bytes the build would write for `song`, made in memory.
std::vector<std::uint8_t> CompileToBytes(const Module1& song, std::int32_t intro, double tempo);
