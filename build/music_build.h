#pragma once

#include "build/compiler.h"
#include "build/packed_writer.h"
#include "output/byte_sink.h"
#include "song/module1.h"

#include <cstdint>
#include <string>
#include <vector>

// The whole build from the grid and the two settings to the music data file.
// `intro` is the Intro field's whole number; `tempo` is the Tempo field's numeric value once the
// build has settled the field (64 and 0 both give the tempo bytes 00 00 00). Rewriting the
// Tempo field's text, and keeping tempos whose bytes would not describe them away
// (TempoNeedsRule), is the caller's part.

// Writes the header and every word of `song` into the output open on `writer`; false when
// `cancelled` stopped it (CompileSong).
bool WriteMusic(PackedWriter& writer, const Module1& song, std::int32_t intro, double tempo,
    const StepCallback& beforeStep = {}, const CancelCheck& cancelled = {});

// The one compile-and-write entry: OpenOut on `path`, the header, the words, CloseOut, all
// through `writer`. `beforeStep` runs once per step before its cells are read; `cancelled`,
// asked after it, gives the build up: the output is dropped (an older file at `path` stays as it
// was) and the result is ECANCELED. Otherwise the first failure, or none; on failure no new file
// is left at `path`.
OutError BuildMusicFile(PackedWriter& writer, const Module1& song, const std::string& path,
    std::int32_t intro, double tempo, const StepCallback& beforeStep = {},
    const CancelCheck& cancelled = {});

// The bytes the build would write for `song`, made in memory.
std::vector<std::uint8_t> CompileToBytes(const Module1& song, std::int32_t intro, double tempo);
