#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The one effect a cell may hold: its kind and a value 0..255, whose meaning the kind gives.
// Pitch effects work on FM and PSG tone tracks; on a noise track only when it follows
// tone 3's pitch. Effects last for their step; what they changed (pitch, level, panning,
// patch) stays.
enum class EffectKind : std::uint8_t {
    None,
    Arpeggio, // 0xy: tick by tick the note, +x semitones, +y semitones, again
    SlideUp, // 1xx: up xx cents each tick after the first
    SlideDown, // 2xx: down xx cents each tick after the first
    Portamento, // 3xx: towards the cell's note, xx cents each tick after the first, not struck
    Vibrato, // 4xy: a period of x ticks (2..15), y × 10 cents up and down
    VolumeSlide, // Axy: x steps louder, y steps quieter each tick after the first
    Panning, // 8xy: x left on (0/1), y right on (0/1); FM only
    NoteCut, // Cxx: silent from tick xx of the step on
    NoteDelay, // Dxx: the note (and volume) from tick xx of the step on
    PatchChange, // Pxx: FM: the song's patch xx from this step on
};

struct Effect {
    EffectKind kind = EffectKind::None;
    std::uint8_t value = 0;

    bool operator==(const Effect&) const = default;
    std::uint8_t high() const { return value >> 4; }
    std::uint8_t low() const { return value & 0x0F; }
};

// The three characters a grid shows of an effect, its letter and its value in hexadecimal
// ("1 20" is written "120"); "..." for none.
std::string EffectText(const Effect& effect);
// The effect a text of that form names, or nothing.
std::optional<Effect> EffectFromText(const std::string& text);
