#pragma once

#include "song/module1.h"

#include <cstdint>
#include <functional>

// The music compiler's core: turns the song grid into the stream of command words, in time
// order, each carrying the delay to the next event. It writes nothing itself.

using WordCallback = std::function<void(std::int32_t word)>;
using StepCallback = std::function<void(std::int32_t step)>;
using CancelCheck = std::function<bool()>;

// Channel code of a track index (the word's channel field times 16):
// tracks 0..5 give 0, 16, 32, 64, 80, 96; any other index gives 0.
std::int32_t ConvChannel(std::int32_t track);

// The event word (without delay) of a cell on `track` that holds a note code or the key-off
// mark 129. A note gives 128 * octave + channel code + key, the key being 4 + semitone, cut to
// its low 12 bits (which changes nothing for the piano's octaves 0..7).
std::int32_t CellWord(std::int32_t cell, std::int32_t track);

// Hands `pending` to `out` with a delay of `gap` steps (gap >= 0): the delay code takes 0, 1, 2
// or 4 steps, rest words 0x801 (2 steps) and 0xC01 (4 steps) carry the rest. A gap of 4 goes
// into the word itself; 8, 12, ... are a word with delay 0 and then rest words.
void FlushPending(std::int32_t pending, std::int32_t gap, const WordCallback& out);

// Scans the song step by step, tracks 0..5 within a step, and hands every word to `out`. The
// first word is always the lead-in rest, which the packed writer swallows; so leading empty
// steps survive only as the rest words after it. The last event's word gets delay 1: empty
// steps after it leave no trace. `beforeStep` (may be empty) runs once per step, before that
// step's cells are read. A cell holding the end signal 128 ends the scan there. `cancelled`
// (may be empty), asked after `beforeStep`, stops the scan where it is: the result is false and
// the words so far are not a song.
bool CompileSong(const Module1& song, const WordCallback& out, const StepCallback& beforeStep = {},
    const CancelCheck& cancelled = {});
