#pragma once

#include "grid_change.h"
#include "grid_commands.h"
#include "song/module1.h"

#include <cstdint>

// Note entry from the piano with a button held: the note code goes into the cursor cell,
// the song growing to the cursor step first when the cursor stands past its end (and only
// then is the full redraw due). On the effects row nothing is entered.
GridChange PianoNoteEntry(const Module1& m, std::int32_t firstVisibleStep, std::int32_t code);

// The same on any grid.
GridChange PianoNoteEntryAt(const GridPlace& place, std::int32_t code);
