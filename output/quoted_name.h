#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// How every message of the program shows a file name or a value: on one line, readable
// whatever bytes it holds.

// `name` between double quotes, on one line: a quote, a backslash, a control character and a
// byte that is not part of valid UTF-8 are written as C escapes (\", \\, \n, \t, \xFF).
std::string QuotedName(std::string_view name);

// `name` as it is when nothing in it needs escaping, otherwise QuotedName(name): for messages
// that name a file bare, e.g. "ombrix-music: song.bin: No such file or directory".
std::string ShownName(std::string_view name);

// A value in a message: QuotedName of at most the first `maxBytes` bytes of `text`, with "..."
// before the closing quote when it is cut. The cut never falls inside a UTF-8 character, so the
// message stays UTF-8.
std::string QuotedStart(std::string_view text, std::size_t maxBytes = 40);
