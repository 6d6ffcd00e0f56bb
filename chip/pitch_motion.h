#pragma once

#include "effect.h"

#include <cstdint>

// The pitch effects of one track, tick by tick: where the note has slid to, the arpeggio's
// and the vibrato's offsets, and the portamento's goal. Pitches in cents (note_pitch.h).
class PitchMotion {
public:
    // A note struck: its pitch, the slides and the vibrato begin anew.
    void strike(double cents);
    // A cell's note: glides towards it when `glide` (a portamento on a sounding note), else
    // strikes it. True when struck.
    bool noteOn(double cents, bool glide);
    bool hasNote() const { return m_struck; }

    // Applies `effect` at tick `tick` of its step (slides move from tick 1 on).
    void tick(const Effect& effect, std::int32_t tick);
    // The pitch to sound now.
    double cents() const { return m_cents + m_arpeggio * 100.0 + m_vibrato; }

private:
    bool m_struck = false;
    double m_cents = 0;
    double m_target = 0;
    std::int32_t m_arpeggio = 0;
    double m_vibrato = 0;
    std::int32_t m_vibratoPhase = 0;
};
