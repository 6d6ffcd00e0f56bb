/*
 * Takes a 12-bit command word apart and puts its parts into text. The layout rules sit in one
 * function, BreachOf, which DecodeWord asks whether a word is Invalid and WordFault asks for the
 * reason, so the two agree on any word. KeyText then works from the decoded fields alone.
 */
#include "command_word.h"

#include "song/track_channels.h"

#include <array>

namespace {

constexpr std::array<const char*, 12> kSemitoneNames
    = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

// The rules of the layout that an event can break.
enum class Breach : std::int8_t { None, Channel, Key2Or3, Key1, KeyOffOctave };

Breach BreachOf(std::int32_t word)
{
    const std::int32_t event = word & 0x3FF;
    const std::int32_t channel = (event >> 4) & 7;
    const std::int32_t key = event & 0xF;
    // The rest is matched as a whole event before the key tests: 0x001 passes here, while 0x011,
    // key 1 on channel field 1, goes on to Key1.
    if (event == 0x001)
        return Breach::None;
    // The order of the tests decides which fault is named when a word has several: 0x032 is
    // reported for its channel field 3, not for its key 2.
    if (channel == 3 || channel == 7)
        return Breach::Channel;
    if (key == 2 || key == 3)
        return Breach::Key2Or3;
    if (key == 1)
        return Breach::Key1;
    if (key == 0 && (event >> 7) != 0)
        return Breach::KeyOffOctave;
    return Breach::None;
}

} // namespace

CommandWord DecodeWord(std::int32_t word)
{
    CommandWord w;
    w.word = word & 0xFFF;
    // For example 0x94A gives delay code 2 (2 steps), octave 2, channel field 4 and key 10, so
    // semitone 6: F#2.
    w.delaySteps = DelaySteps((w.word >> 10) & 3);
    w.octave = (w.word >> 7) & 7;
    w.channel = (w.word >> 4) & 7;
    w.track = TrackOfChannelField(w.channel);
    const std::int32_t key = w.word & 0xF;

    if (BreachOf(w.word) != Breach::None) {
        w.kind = WordKind::Invalid;
    } else if ((w.word & 0x3FF) == 0x001) {
        w.kind = WordKind::Rest;
        // A rest carries channel field 0, which in a note or key-off means a real track, so the
        // track looked up above is cleared.
        w.track = 0;
    } else if (key == 0) {
        w.kind = WordKind::KeyOff;
    } else {
        w.kind = WordKind::Note;
        w.semitone = key - 4;
    }
    return w;
}

std::string WordFault(std::int32_t word)
{
    switch (BreachOf(word)) {
    case Breach::None:
        return {};
    case Breach::Channel:
        return "channel field " + std::to_string((word >> 4) & 7);
    case Breach::Key2Or3:
        return "key " + std::to_string(word & 0xF);
    case Breach::Key1:
        return "key 1 outside the rest event";
    case Breach::KeyOffOctave:
        return "key-off with octave " + std::to_string((word >> 7) & 7);
    }
    return {};
}

std::string WordHex(std::int32_t word)
{
    constexpr const char* kDigits = "0123456789ABCDEF";
    return { kDigits[(word >> 8) & 15], kDigits[(word >> 4) & 15], kDigits[word & 15] };
}

const char* SemitoneName(std::int32_t semitone)
{
    if (semitone < 0 || semitone >= static_cast<std::int32_t>(kSemitoneNames.size()))
        return "?";
    return kSemitoneNames[static_cast<std::size_t>(semitone)];
}

std::string KeyText(const CommandWord& w)
{
    switch (w.kind) {
    case WordKind::Note:
        return SemitoneName(w.semitone) + std::to_string(w.octave);
    case WordKind::KeyOff:
        return "off";
    case WordKind::Rest:
        return "rest";
    case WordKind::Invalid:
        break;
    }
    return "?";
}
