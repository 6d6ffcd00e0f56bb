/*
 * Writes an FM patch as text in two shapes and reads the one-line shape back. Writers and reader
 * walk the same tables, kChannelFields and kOperatorFields, in the same order, so changing a table
 * changes the format on both sides at once. Reading takes words off the front of the line and
 * stops at the first one that does not fit; each number is held to its field's range as it is
 * read, and the patch as a whole is checked last.
 */
#include "patch_text.h"

#include "patch_fields.h"

#include <charconv>

namespace {

// Reads the line word by word, each word followed by one space or the end.
class Words {
public:
    explicit Words(std::string_view text)
        : m_text(text)
    {
    }

    // The word is used up even when it does not match, so a failed call cannot be tried again with
    // another word.
    bool expect(std::string_view word, std::string& error)
    {
        const std::string_view got = next();
        if (got == word)
            return true;
        error = "expected " + std::string(word) + " where \"" + std::string(got.substr(0, 24))
            + "\" stands";
        return false;
    }

    // `value` is written only on success. Parsing into an unsigned rather than a byte lets 300 be
    // read whole and reported as out of range. "12x" fails because parsing stops before the word's
    // end, "007" because of its leading zeros, and an empty word because it holds no digit.
    bool number(const std::string& what, std::uint8_t max, std::uint8_t& value, std::string& error)
    {
        const std::string_view got = next();
        unsigned parsed = 0;
        const auto [end, ec] = std::from_chars(got.data(), got.data() + got.size(), parsed);
        // One form only: no leading zeros, no sign.
        const bool canonical = !got.empty() && (got.size() == 1 || got[0] != '0');
        if (ec != std::errc() || end != got.data() + got.size() || !canonical) {
            error = what + " \"" + std::string(got.substr(0, 24)) + "\" is not a whole number";
            return false;
        }
        if (parsed > max) {
            error = what + " " + std::to_string(parsed) + " is outside 0-" + std::to_string(max);
            return false;
        }
        value = static_cast<std::uint8_t>(parsed);
        return true;
    }

    // What follows the last word read and its space: the rest of the line.
    std::string_view rest() const { return m_text; }
    bool atEnd() const { return m_ended; }

private:
    // Cuts at one space only, so a doubled space yields an empty word, which the callers reject. A
    // word ended by a space leaves m_ended false even when nothing follows it; that alone tells
    // "NAME " from "NAME".
    std::string_view next()
    {
        const std::size_t space = m_text.find(' ');
        const std::string_view word = m_text.substr(0, space);
        if (space == std::string_view::npos) {
            m_text = {};
            m_ended = true;
        } else {
            m_text.remove_prefix(space + 1);
        }
        return word;
    }

    std::string_view m_text;
    bool m_ended = false;
};

} // namespace

std::string PatchToText(const FmPatch& patch)
{
    std::string text;
    for (const ChannelField field : kChannelFields) {
        if (!text.empty())
            text += ' ';
        text += RangeOf(field).name;
        text += ' ' + std::to_string(FieldValue(patch, field));
    }
    for (std::size_t n = 0; n < patch.operators.size(); ++n) {
        text += " " + OperatorName(n);
        for (const OperatorField field : kOperatorFields)
            text += ' ' + std::to_string(FieldValue(patch.operators[n], field));
    }
    text += " NAME";
    // The space goes out only with a name, because PatchFromText() refuses "NAME " with nothing
    // behind it.
    if (!patch.name.empty())
        text += ' ' + patch.name;
    return text;
}

std::string PatchToLines(const FmPatch& patch)
{
    std::string lines;
    for (const ChannelField field : kChannelFields)
        lines += std::string(RangeOf(field).name) + ' ' + std::to_string(FieldValue(patch, field))
            + '\n';
    for (std::size_t n = 0; n < patch.operators.size(); ++n) {
        for (const OperatorField field : kOperatorFields)
            lines += OperatorName(n) + ' ' + RangeOf(field).name + ' '
                + std::to_string(FieldValue(patch.operators[n], field)) + '\n';
    }
    return lines + (patch.name.empty() ? "NAME" : "NAME " + patch.name) + '\n';
}

PatchTextRead PatchFromText(std::string_view text)
{
    PatchTextRead result;
    Words words(text);
    FmPatch& patch = result.patch;
    for (const ChannelField field : kChannelFields) {
        const FieldRange range = RangeOf(field);
        std::uint8_t value = 0;
        // The number is read only once the name has matched, so the error tells of the first word
        // that is wrong.
        if (!words.expect(range.name, result.error)
            || !words.number(range.name, range.max, value, result.error))
            return result;
        SetFieldValue(patch, field, value);
    }
    for (std::size_t n = 0; n < patch.operators.size(); ++n) {
        const std::string op = OperatorName(n);
        if (!words.expect(op, result.error))
            return result;
        for (const OperatorField field : kOperatorFields) {
            const FieldRange range = RangeOf(field);
            std::uint8_t value = 0;
            // Operator values carry no names in the line: position alone decides the field, and
            // the label, such as "OP2 TL", serves the error message.
            if (!words.number(op + " " + range.name, range.max, value, result.error))
                return result;
            SetFieldValue(patch.operators[n], field, value);
        }
    }
    if (!words.expect("NAME", result.error))
        return result;
    // Takes the rest uncut, so a name may hold spaces of its own.
    patch.name = std::string(words.rest());
    // "NAME " with nothing after it would be a second way to write an empty name.
    if (patch.name.empty() && !words.atEnd()) {
        result.error = "NAME is followed by a space and no name";
        return result;
    }
    // The only place where `ok` can become true. Every earlier return leaves it false, with
    // `patch` filled just up to the faulty word.
    result.error = PatchFault(patch);
    result.ok = result.error.empty();
    return result;
}
