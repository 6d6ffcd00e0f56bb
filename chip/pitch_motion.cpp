/*
 * Tracks one note's pitch in cents from tick to tick. A strike sets the pitch and the target
 * together, while a glide moves only the target. Each tick then applies one effect: slides and
 * portamento change the pitch for good, arpeggio and vibrato are offsets worked out anew every
 * tick.
 */
#include "pitch_motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void PitchMotion::strike(double cents)
{
    m_struck = true;
    m_cents = cents;
    m_target = cents;
    m_vibratoPhase = 0;
}

bool PitchMotion::noteOn(double cents, bool glide)
{
    // Without an earlier strike there is no pitch to glide from, so the note is struck.
    if (glide && m_struck) {
        m_target = cents;
        return false;
    }
    strike(cents);
    return true;
}

void PitchMotion::tick(const Effect& effect, std::int32_t tick)
{
    m_arpeggio = 0;
    m_vibrato = 0;
    const bool moves = tick > 0;
    switch (effect.kind) {
    case EffectKind::Arpeggio: {
        const std::int32_t offsets[3] = { 0, effect.high(), effect.low() };
        m_arpeggio = offsets[tick % 3];
        break;
    }
    case EffectKind::SlideUp:
        if (moves)
            m_cents += effect.value;
        break;
    case EffectKind::SlideDown:
        if (moves)
            m_cents -= effect.value;
        break;
    case EffectKind::Portamento:
        if (moves) {
            const double step = effect.value;
            // The step stops at the target: 30 cents away with a step of 50 lands exactly on it.
            m_cents = m_cents < m_target ? std::min(m_cents + step, m_target)
                                         : std::max(m_cents - step, m_target);
        }
        break;
    case EffectKind::Vibrato: {
        // At least 2, so that a zero from high() can't divide by zero.
        const std::int32_t period = std::max<std::int32_t>(effect.high(), 2);
        m_vibrato = effect.low() * 10.0
            * std::sin(2 * std::numbers::pi * (m_vibratoPhase % period) / period);
        ++m_vibratoPhase;
        break;
    }
    default:
        break;
    }
}
