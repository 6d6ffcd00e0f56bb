/*
 * Writes and reads a cell as a note followed by optional volume, effect and noise parts. The note
 * itself is left to CellName and ParseCellName. The reader takes the parts off the front of the
 * remaining text in the fixed order v, x, n, the order in which the writer appends them, and
 * checks each against the kind of track. The pitch check comes last because it needs both the note
 * and the noise mode.
 */
#include "chip_cell_names.h"

#include "cell_names.h"

#include "chip/cell_values.h"
#include "chip/grid_cell.h"
#include "chip/psg.h"

#include <string>

std::string ChipCellName(
    std::int32_t code, std::int32_t volume, std::int32_t effect, std::int32_t noise)
{
    // An empty cell still contributes its ".", so a cell holding only an effect reads ".x120".
    std::string name = CellName(code);
    if (volume != kNoValue)
        name += "v" + std::to_string(VolumeOfValue(volume));
    if (effect != kNoValue)
        name += "x" + EffectText(EffectOfValue(effect));
    if (noise != kNoValue) {
        const NoiseMode mode = NoiseOfValue(noise);
        name += std::string("n") + (mode.white ? 'w' : 'p')
            + static_cast<char>('0' + static_cast<int>(mode.rate));
    }
    return name;
}

namespace {

// Leaves ok false and the values at their defaults, so parts already read before the refusal are
// not passed on.
ParsedChipCell Refused(std::string error)
{
    ParsedChipCell cell;
    cell.error = std::move(error);
    return cell;
}

} // namespace

ParsedChipCell ParseChipCellName(std::string_view text, TrackKind kind)
{
    // No note name, "off" or "." contains v, x or n, so the first of them marks where the note
    // ends. "C3v20x047" splits into "C3" and "v20x047"; without any of them the whole text is the
    // note.
    const std::size_t end = text.find_first_of("vxn");
    const ParsedCell note = ParseCellName(text.substr(0, end));
    if (!note.ok)
        return Refused(note.error);
    ParsedChipCell cell;
    cell.code = note.code;
    std::string_view rest = end == std::string_view::npos ? std::string_view() : text.substr(end);
    if (!rest.empty() && rest[0] == 'v') {
        std::size_t digits = 1;
        while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9')
            ++digits;
        const std::string_view number = rest.substr(1, digits - 1);
        // Three digits at most keep std::stoi within range, and refusing leading zeros leaves one
        // spelling for each volume.
        if (number.empty() || number.size() > 3 || (number.size() > 1 && number[0] == '0'))
            return Refused("the volume in " + std::string(text) + " is not a plain whole number");
        const std::int32_t volume = std::stoi(std::string(number));
        // A negative maximum marks a track without volume; testing it first avoids a message with
        // a senseless range.
        if (MaxVolume(kind) < 0)
            return Refused("the sample track takes no volume");
        if (volume > MaxVolume(kind))
            return Refused("volume " + std::to_string(volume) + " is beyond this track's 0 to "
                + std::to_string(MaxVolume(kind)));
        cell.volume = VolumeValue(volume);
        rest = rest.substr(digits);
    }
    if (!rest.empty() && rest[0] == 'x') {
        // The effect is always three characters after the x, so it is cut by position, and the
        // length test keeps the cut from coming up short.
        const std::optional<Effect> effect
            = rest.size() >= 4 ? EffectFromText(std::string(rest.substr(1, 3))) : std::nullopt;
        if (!effect)
            return Refused(std::string(text)
                + " holds no effect after its x (a letter and two hexadecimal digits)");
        cell.effect = EffectValue(*effect);
        rest = rest.substr(4);
    }
    if (!rest.empty() && rest[0] == 'n') {
        if (kind != TrackKind::Noise)
            return Refused("only the noise track takes a noise mode");
        if (rest.size() < 3 || (rest[1] != 'p' && rest[1] != 'w') || rest[2] < '0' || rest[2] > '3')
            return Refused(
                std::string(text) + " holds no noise mode after its n (p or w, and 0 to 3)");
        cell.noise = NoiseValue({ rest[1] == 'w', static_cast<NoiseRate>(rest[2] - '0') });
        rest = rest.substr(3);
    }
    // Parts that are repeated or out of order end up here: "C3x047v20" still has "v20" left once
    // the effect is taken.
    if (!rest.empty())
        return Refused(
            std::string(text) + " is not a cell (a note, then v, x and n parts in that order)");
    const ChipCell chip = ChipCellOfCode(cell.code);
    // A noise cell counts as pitched only when it names rate 3 itself; with no noise part its note
    // is not checked against the divider.
    const bool pitched = kind == TrackKind::PsgTone
        || (kind == TrackKind::Noise && NoiseOfValue(cell.noise).rate == NoiseRate::Tone3
            && cell.noise != kNoValue);
    if (pitched && chip.note == CellNote::Note) {
        const PsgNote psg = PsgNoteDivider(chip.octave, chip.semitone);
        // A divider of 0 means the note cannot be played, and the reason comes with it.
        if (psg.divider == 0)
            return Refused(psg.refusal);
    }
    cell.ok = true;
    return cell;
}
