#pragma once

#include <cstddef>
#include <span>

// The onset of a struck note between samples `from` and `to`: the first 2 ms frame whose
// energy of the sample-to-sample change (the strike's bright edge, which a note still
// ringing from before hardly has) reaches half of the largest in that stretch.
std::size_t StrikeOnset(std::span<const double> samples, std::size_t from, std::size_t to);

// The first sample louder than `level`, or the size when there is none.
std::size_t FirstSound(std::span<const double> samples, double level);
