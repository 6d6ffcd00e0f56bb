/*
 * Plays one track on a PSG tone channel or on the noise channel. On each tick the cell's note,
 * volume and effect first update the voice's state; then the resulting divider and attenuation are
 * compared with the last ones written. They go out only when they differ, except that a struck
 * note always writes its divider. The state changes must therefore come before the comparisons.
 */
#include "psg.h"
#include "voices.h"

#include <algorithm>

namespace {

constexpr std::int32_t kTone3 = 2;

// A square-wave channel, or the noise channel (which takes tone 3's divider when it follows
// tone 3's pitch).
class PsgVoice final : public Voice {
public:
    PsgVoice(const ChipSong& song, std::int32_t track)
        : m_track(track)
        , m_noise(song.tracks[static_cast<std::size_t>(track)].kind == TrackKind::Noise)
        , m_channel(m_noise
                  ? kPsgNoiseChannel
                  : std::clamp(song.tracks[static_cast<std::size_t>(track)].channel, 0, 2))
    {
    }

    void setUp(TickOutput&) override { } // the sequencer silences every PSG channel
    void carry(const ChipCell&) override { }

    void play(const ChipCell& cell, std::int32_t step, std::int32_t tick, TickOutput& out) override
    {
        const Effect& effect = cell.effect;
        bool strike = false;
        if (tick == NoteTick(cell)) {
            if (cell.note == CellNote::Note) {
                const PsgNote note = PsgNoteDivider(cell.octave, cell.semitone);
                const bool pitched = !m_noise || cell.noise.rate == NoiseRate::Tone3;
                // A refused note changes neither key, level nor pitch, so whatever sounded before
                // goes on.
                if (pitched && note.divider == 0) {
                    out.problem(m_track, step, note.refusal);
                } else {
                    // After a key-off m_keyed is false, so a portamento strikes its note instead
                    // of gliding from a silent one.
                    strike = m_motion.noteOn(NoteCents(cell.octave, cell.semitone),
                        effect.kind == EffectKind::Portamento && m_keyed);
                    m_keyed = true;
                    // A note without a volume goes back to 0, the loudest level, and doesn't
                    // inherit the last one.
                    m_level = cell.volume == kNoVolume
                        ? 0
                        : std::clamp<std::int32_t>(cell.volume, 0, kPsgSilent);
                    if (m_noise) {
                        m_mode = cell.noise;
                        out.psg(PsgNoiseByte(m_mode)); // also starts the shift register afresh
                    }
                }
            } else if (cell.note == CellNote::KeyOff) {
                m_keyed = false;
            }
            if (cell.note != CellNote::Note && cell.volume != kNoVolume)
                m_level = std::clamp<std::int32_t>(cell.volume, 0, kPsgSilent);
        }
        m_motion.tick(effect, tick);
        // The level is an attenuation, so low() fades and high() makes louder. With low 2 and high
        // 0, level 14 goes to 15 and stays there.
        if (effect.kind == EffectKind::VolumeSlide && tick > 0)
            m_level = std::clamp(m_level + effect.low() - effect.high(), 0, kPsgSilent);
        // Tested after the note, so a cut at tick 0 silences a note struck on that same tick
        // before its attenuation is written.
        if (effect.kind == EffectKind::NoteCut && tick == effect.value)
            m_keyed = false;

        const std::int32_t toneChannel = m_noise ? kTone3 : m_channel;
        if (m_motion.hasNote() && (!m_noise || m_mode.rate == NoiseRate::Tone3)) {
            // A slide below the lowest note stays on the largest divider.
            std::int32_t divider = PsgDividerOf(m_motion.cents());
            if (divider == 0)
                divider = kPsgMaxDivider;
            if (strike || divider != m_divider) {
                out.psg(PsgToneLatch(toneChannel, divider));
                out.psg(PsgToneData(divider));
                m_divider = divider;
            }
        }
        const std::int32_t attenuation = m_keyed ? m_level : kPsgSilent;
        if (attenuation != m_attenuation) {
            out.psg(PsgAttenuationByte(m_channel, attenuation));
            m_attenuation = attenuation;
        }
    }

private:
    std::int32_t m_track;
    bool m_noise;
    std::int32_t m_channel;
    NoiseMode m_mode;
    PitchMotion m_motion;
    // No real divider is -1, so the first tone is always written.
    std::int32_t m_divider = -1;
    std::int32_t m_level = 0;
    // Matches the silence the sequencer writes to every PSG channel before the first tick, so a
    // silent voice has nothing to write.
    std::int32_t m_attenuation = kPsgSilent;
    bool m_keyed = false;
};

} // namespace

std::unique_ptr<Voice> MakePsgVoice(const ChipSong& song, std::int32_t track)
{
    return std::make_unique<PsgVoice>(song, track);
}
