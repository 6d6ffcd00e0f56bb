/*
 * Turns the cells of one FM track into YM2612 register writes, tick by tick. play first brings the
 * patch, panning, note and level up to date, then writes what differs from the values last sent,
 * which the voice remembers. carry changes only the held patch and panning and writes nothing;
 * setUp sends the held patch to the chip. The voice therefore relies on setUp having run before
 * its first play.
 */
#include "fm_pitch.h"
#include "voices.h"

#include "patch/register_writes.h"
#include "song/track_channels.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Register offsets of OP1..OP4 (the chip holds them as OP1, OP3, OP2, OP4).
constexpr std::array<std::uint8_t, 4> kOperatorOffset = { 0, 8, 4, 12 };
// One register in the first part keys all six channels: the high four bits switch the operators,
// the low three name the channel.
constexpr std::uint8_t kRegKeyOnOff = 0x28;
constexpr std::int32_t kLoudest = 0;
constexpr std::int32_t kQuietest = 127;

// The operators whose output is heard, by algorithm.
bool IsCarrier(std::uint8_t algorithm, std::size_t op)
{
    if (algorithm == 7)
        return true;
    if (algorithm >= 5)
        return op >= 1;
    // op counts from 0, so algorithm 4 is heard through OP2 and OP4.
    if (algorithm == 4)
        return op == 1 || op == 3;
    return op == 3;
}

class FmVoice final : public Voice {
public:
    FmVoice(const ChipSong& song, std::int32_t track)
        : m_song(song)
        , m_channel(std::clamp(song.tracks[static_cast<std::size_t>(track)].channel, 0, 5))
    {
        usePatch(song.tracks[static_cast<std::size_t>(track)].patch);
    }

    void setUp(TickOutput& out) override
    {
        for (const RegisterWrite& w : PatchRegisterWrites(m_patch, m_channel))
            out.fm(w.port == 1, w.address, w.value); // with the panning, when one was set
    }

    void carry(const ChipCell& cell) override
    {
        if (cell.effect.kind == EffectKind::PatchChange)
            usePatch(cell.effect.value);
        else if (cell.effect.kind == EffectKind::Panning)
            pan(cell.effect);
    }

    // The order of the writes matters: key-off, levels, pitch, key-on, so that a struck note
    // starts with its own level and pitch.
    void play(const ChipCell& cell, std::int32_t, std::int32_t tick, TickOutput& out) override
    {
        const Effect& effect = cell.effect;
        if (tick == 0 && effect.kind == EffectKind::PatchChange) {
            usePatch(effect.value);
            setUp(out);
            m_written = m_levels;
        }
        if (tick == 0 && effect.kind == EffectKind::Panning) {
            pan(effect);
            writePanning(out);
        }
        bool strike = false;
        if (tick == NoteTick(cell)) {
            // Portamento counts only while the key is on; after a key-off there is no sounding
            // note to glide from.
            if (cell.note == CellNote::Note)
                strike = m_motion.noteOn(NoteCents(cell.octave, cell.semitone),
                    effect.kind == EffectKind::Portamento && m_keyed);
            // A volume without a note changes the level alone, while a note without a volume goes
            // back to the patch's levels.
            if (cell.note == CellNote::Note || cell.volume != kNoVolume)
                setLevel(cell.volume);
            if (cell.note == CellNote::KeyOff) {
                m_keyed = true; // a key-off mark always writes, as the music data file is played
                keyOff(out);
            }
        }
        m_motion.tick(effect, tick);
        // Total level is an attenuation, so louder means less: A30 adds 0 - 3 = -3, taking level
        // 20 to 17 on each such tick's first step down.
        if (effect.kind == EffectKind::VolumeSlide && tick > 0)
            slideLevel(effect.low() - effect.high());
        // The chip starts an envelope only when the key goes from off to on, so a sounding note is
        // released first.
        if (strike)
            keyOff(out);
        writeLevels(out);
        if (m_motion.hasNote()) {
            const FmPitch pitch = FmPitchOf(m_motion.cents());
            if (strike || pitch != m_pitch) {
                const bool part2 = m_channel >= 3;
                const auto slot = static_cast<std::uint8_t>(m_channel % 3);
                // The high byte goes first, because the chip holds it until the low byte is
                // written. Block 4 with F-number 0x284 gives 0x22, then 0x84.
                out.fm(part2, static_cast<std::uint8_t>(0xA4 + slot),
                    static_cast<std::uint8_t>(pitch.block << 3 | pitch.fnumber >> 8));
                out.fm(part2, static_cast<std::uint8_t>(0xA0 + slot),
                    static_cast<std::uint8_t>(pitch.fnumber & 0xFF));
                m_pitch = pitch;
            }
        }
        if (strike) {
            out.fm(false, kRegKeyOnOff, static_cast<std::uint8_t>(0xF0 | keyCode()));
            m_keyed = true;
        }
        // Comes after the key-on, so C00 strikes the note and releases it in the same tick.
        if (effect.kind == EffectKind::NoteCut && tick == effect.value)
            keyOff(out);
    }

private:
    // The chip leaves out 3 in its channel codes (0 1 2 4 5 6), so m_channel cannot be used as it
    // is.
    std::uint8_t keyCode() const
    {
        return static_cast<std::uint8_t>(ChannelFieldOfTrack(m_channel));
    }

    void usePatch(std::int32_t index)
    {
        // A copy, so that panning never alters the song's bank. An index outside the bank takes
        // the default patch.
        m_patch = index >= 0 && static_cast<std::size_t>(index) < m_song.patches.size()
            ? m_song.patches[static_cast<std::size_t>(index)]
            : kDefaultPatch;
        for (std::size_t op = 0; op < 4; ++op)
            m_levels[op] = m_patch.operators[op].totalLevel;
        // Counts the patch's levels as sent already. During play setUp has to follow, or
        // writeLevels would skip them and the chip would keep the old ones.
        m_written = m_levels;
        // Panning set by an effect outlasts a change of patch.
        if (m_panned) {
            m_patch.left = m_left;
            m_patch.right = m_right;
        }
    }

    void pan(const Effect& effect)
    {
        m_panned = true;
        m_left = effect.high() != 0 ? 1 : 0;
        m_right = effect.low() != 0 ? 1 : 0;
        m_patch.left = m_left;
        m_patch.right = m_right;
    }

    void writePanning(TickOutput& out)
    {
        // Panning shares its register with the LFO sensitivities, so these are written again with
        // it.
        out.fm(m_channel >= 3, static_cast<std::uint8_t>(0xB4 + m_channel % 3),
            static_cast<std::uint8_t>(m_patch.left << 7 | m_patch.right << 6
                | (m_patch.amSensitivity & 3) << 4 | (m_patch.fmSensitivity & 7)));
    }

    // A note's level: the carriers at `volume`, or at the patch's own levels.
    void setLevel(std::int16_t volume)
    {
        for (std::size_t op = 0; op < 4; ++op) {
            if (IsCarrier(m_patch.algorithm, op))
                m_levels[op] = volume == kNoVolume
                    ? m_patch.operators[op].totalLevel
                    : std::clamp<std::int32_t>(volume, kLoudest, kQuietest);
        }
    }

    void slideLevel(std::int32_t quieter)
    {
        // Only carriers move; a change to a modulator would alter the timbre, not just the
        // loudness.
        for (std::size_t op = 0; op < 4; ++op) {
            if (IsCarrier(m_patch.algorithm, op))
                m_levels[op] = std::clamp(m_levels[op] + quieter, kLoudest, kQuietest);
        }
    }

    void writeLevels(TickOutput& out)
    {
        for (std::size_t op = 0; op < 4; ++op) {
            if (m_levels[op] == m_written[op])
                continue;
            // OP2 of channel 4 is at 0x40 + 8 + 1 = 0x49 in the second part.
            out.fm(m_channel >= 3,
                static_cast<std::uint8_t>(0x40 + kOperatorOffset[op] + m_channel % 3),
                static_cast<std::uint8_t>(m_levels[op]));
            m_written[op] = m_levels[op];
        }
    }

    void keyOff(TickOutput& out)
    {
        if (!m_keyed)
            return;
        out.fm(false, kRegKeyOnOff, keyCode());
        m_keyed = false;
    }

    // Held by reference, so the song has to outlive the voice.
    const ChipSong& m_song;
    std::int32_t m_channel;
    FmPatch m_patch;
    std::array<std::int32_t, 4> m_levels {};
    // The levels the chip is taken to hold; writeLevels sends only those that differ.
    std::array<std::int32_t, 4> m_written {};
    bool m_panned = false;
    std::uint8_t m_left = 1;
    std::uint8_t m_right = 1;
    PitchMotion m_motion;
    FmPitch m_pitch;
    bool m_keyed = false;
};

} // namespace

std::unique_ptr<Voice> MakeFmVoice(const ChipSong& song, std::int32_t track)
{
    return std::make_unique<FmVoice>(song, track);
}
