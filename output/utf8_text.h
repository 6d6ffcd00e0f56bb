#pragma once

#include <cstddef>
#include <string_view>

// The one UTF-8 check of the program: which bytes are a character, and where a text may be cut.
// Valid means the shortest form of a code point up to U+10FFFF that is not a surrogate.

// Length (1 to 4) of the valid UTF-8 sequence at `at`; 0 when the bytes there are not one.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at = 0);

// Whether the whole text is valid UTF-8.
bool IsUtf8(std::string_view text);

// The longest start of `text` of at most `maxBytes` bytes that does not end inside a UTF-8
// character (a lead byte and its continuation bytes stay together).
std::string_view Utf8Prefix(std::string_view text, std::size_t maxBytes);
