#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The Intro and Tempo texts as "Build Music Data!" reads them. Every build goes through these:
// the window's, a song file's (ombrix-music build, Play, Build ROM, the structured view) and the
// composer's, so the same texts always give the same bytes.

// Intro's whole number: the value rounded down (the Intro field keeps it 0..65535).
std::int32_t BuildIntro(std::string_view intro);

// Settles the Tempo text for a build, in the build's own steps, and returns the numeric value
// whose bytes the header holds (TempoBytes). A tempo typed but not yet held to 1..64 is built as
// typed unless its bytes would not describe it (TempoNeedsRule): then the Tempo rule runs first.
// A 64 becomes "0" for the header, and a text that reads 0 becomes "64" after it. `tempo` ends
// as the field reads after the build; `rewritten` sees each text it takes, in order (the window
// shows it in its field).
double SettleBuildTempo(
    std::string& tempo, const std::function<void(const std::string&)>& rewritten = {});

// The Tempo text as the field reads after a build of `tempo`.
std::string TempoTextAfterBuild(std::string_view tempo);
