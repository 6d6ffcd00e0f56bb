/*
 * Turns a pitch in cents into hertz, doubling with every 1200 cents.
 */
#include "note_pitch.h"

#include <cmath>

double CentsFrequency(double cents) { return 440.0 * std::exp2((cents - kCentsOfA4) / 1200.0); }
