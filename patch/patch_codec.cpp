/*
 * Ties file extensions, printed names and the decoders and encoders together. One table serves the
 * extension lookup, the names and the extension list, so the three cannot disagree. A path yields
 * a format, and that format picks the decoder or encoder that does the real work on the bytes.
 * Before encoding, callers check that the format can be written and can ask which parts of the
 * patch it would drop.
 */
#include "patch_formats.h"

#include <cassert>
#include <cctype>

namespace {

struct FormatName {
    PatchFormat format;
    const char* name;
    const char* extension;
};

// Extensions stay in lower case here, because the lookup lowers only the path's side. The order of
// the rows is the order in which PatchExtensionList prints them.
constexpr FormatName kFormats[] = {
    { PatchFormat::Tfi, "TFI", "tfi" },
    { PatchFormat::Vgi, "VGI", "vgi" },
    { PatchFormat::Dmp, "DMP", "dmp" },
    { PatchFormat::Y12, "Y12", "y12" },
    { PatchFormat::Opm, "OPM", "opm" },
};

} // namespace

std::optional<PatchFormat> PatchFormatOfPath(std::string_view path)
{
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.find_last_of("/\\");
    // A dot before the last slash belongs to a directory: in "a.tfi/bass" the dot is at 1 and the
    // slash at 5, so there is no extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::nullopt;
    std::string extension;
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    for (const char c : path.substr(dot + 1))
        extension += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const FormatName& f : kFormats) {
        if (extension == f.extension)
            return f.format;
    }
    return std::nullopt;
}

std::string PatchExtensionList(std::string_view prefix, std::string_view separator)
{
    std::string list;
    for (const FormatName& f : kFormats) {
        if (!list.empty())
            list += separator;
        list += prefix;
        list += f.extension;
    }
    return list;
}

const char* PatchFormatName(PatchFormat format)
{
    for (const FormatName& f : kFormats) {
        if (f.format == format)
            return f.name;
    }
    return "?";
}

bool CanWritePatchFormat(PatchFormat format)
{
    return format == PatchFormat::Tfi || format == PatchFormat::Dmp;
}

PatchDecode DecodePatch(std::span<const std::uint8_t> bytes, PatchFormat format)
{
    switch (format) {
    case PatchFormat::Tfi:
        return DecodeTfi(bytes);
    case PatchFormat::Vgi:
        return DecodeVgi(bytes);
    case PatchFormat::Dmp:
        return DecodeDmp(bytes);
    case PatchFormat::Y12:
        return DecodeY12(bytes);
    // OPM leaves the switch for the final return, so every path returns a value; DecodeOpm's
    // default index takes the first patch of the bank.
    case PatchFormat::Opm:
        break;
    }
    return DecodeOpm(bytes);
}

std::vector<std::uint8_t> EncodePatch(const FmPatch& patch, PatchFormat format)
{
    // A precondition, not a run-time refusal: with NDEBUG set the check is gone, and whatever
    // isn't DMP goes to the TFI encoder.
    assert(CanWritePatchFormat(format));
    return format == PatchFormat::Dmp ? EncodeDmp(patch) : EncodeTfi(patch);
}

std::vector<std::string> FieldsLostInFormat(const FmPatch& patch, PatchFormat format)
{
    std::vector<std::string> lost;
    bool am = false;
    for (const FmOperator& o : patch.operators)
        am = am || o.amplitudeModulation != 0;
    if (format == PatchFormat::Tfi) {
        if (am)
            lost.push_back("AM");
        if (patch.amSensitivity != 0)
            lost.push_back("AMS");
        if (patch.fmSensitivity != 0)
            lost.push_back("FMS");
    }
    // Both speakers on counts as no loss; left 1 with right 0 does.
    if (patch.left == 0 || patch.right == 0)
        lost.push_back("Left/Right");
    if (!patch.name.empty())
        lost.push_back("name");
    return lost;
}
