#pragma once

#include <cstdint>
#include <span>
#include <string>

// The text of the structured view for the bytes of a music data file: the head line
// "Word    Track    Key    Delay    Step", then one line per command word under it (the word
// in hexadecimal, its track or "-" for a rest, its key, its delay in steps and the step at
// which it sounds), each line ending in CR LF.
std::string StructuredText(std::span<const std::uint8_t> musicData);
