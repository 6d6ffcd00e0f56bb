#pragma once

#include "music_file.h"

#include <string>

// The listing of a file: the header, then one line per command word under the heads
// "Word    Track    Key    Delay    Step", then where the end mark stands. For a file
// without an end mark it lists the words that could be read and stops there.
//
//   Intro    300
//   Tempo    05 0A 14    (5 frames of 1/60 s per step)
//   Word    Track    Key    Delay    Step
//   184     1        C3     0        0
std::string ListMusicFile(const MusicFile& file);

// The columns "Word    Track    Key    " of one word's line, as the listing writes them (and
// the structured view of composer mode shows them).
void AppendWordColumns(std::string& out, const CommandWord& word);

// A word's whole line without its line end: the columns above, its delay and its step.
void AppendWordLine(std::string& out, const PlacedWord& placed);
