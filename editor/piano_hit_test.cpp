#include "piano_hit_test.h"

#include "keyboard_picture.h"
#include "song/cell_codes.h"

#include <cassert>
#include <cmath>
#include <optional>

namespace {

// Far beyond any picture, yet safely inside the 32-bit range.
constexpr float kCoordinateLimit = 1.0e6F;

// The pixel column or row holding coordinate v; none for NaN, infinities and wild values.
std::optional<std::int32_t> PixelOf(float v)
{
    if (!std::isfinite(v) || v < -kCoordinateLimit || v > kCoordinateLimit)
        return std::nullopt;
    return static_cast<std::int32_t>(std::floor(v));
}

// Division rounding towards minus infinity, so x = 0 lands in octave -1.
std::int32_t FloorDiv(std::int32_t a, std::int32_t b)
{
    const std::int32_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Whether k, the position a black key's column maps to, names C, D, F, G or A. On the keyboard's
// own picture every grey pixel does; a stray grey elsewhere must not make an E#, a B# or a note
// below C, whose codes would mean another note or an empty cell.
bool HasSharp(std::int32_t k)
{
    if (k < 0)
        return false;
    const std::int32_t letter = k / kKeyboardKeyPitch;
    return letter != 2 && letter != 6;
}

} // namespace

PianoHit PianoHitTest(float x, float y, std::int32_t baseOctave, const PianoPixelReader& readPixel)
{
    assert(baseOctave >= 0 && baseOctave <= 5);
    assert(readPixel);
    PianoHit result;
    const std::optional<std::int32_t> column = PixelOf(x);
    if (!column)
        return result;
    const std::int32_t pictureOctave = FloorDiv(*column - 1, kKeyboardOctaveWidth);
    if (pictureOctave < 0 || pictureOctave > 2)
        return result;

    std::int32_t k = *column - 1 - kKeyboardOctaveWidth * pictureOctave;
    std::int32_t sharp = 0;
    const std::optional<std::int32_t> row = PixelOf(y);
    const std::int32_t colour = row ? readPixel(*column, *row) : -1;
    if (colour >= kBlackKeyColourLow && colour < kBlackKeyColourEnd && HasSharp(k - 16)) {
        // A black key's columns start 16 pixels into the white key it follows.
        k -= 16;
        sharp = 1;
    }
    const std::int32_t letter = k / kKeyboardKeyPitch;

    result.hit = true;
    result.pictureOctave = pictureOctave;
    result.octave = pictureOctave + baseOctave;
    result.letter = letter;
    result.sharp = sharp;
    result.code = EncodeNote(result.octave, letter, sharp);
    result.text = NoteText(letter, sharp, result.octave);
    return result;
}

std::string OctaveRangeCaption(std::int32_t baseOctave)
{
    return "Octave " + std::to_string(baseOctave) + "-" + std::to_string(baseOctave + 2);
}
