#pragma once

#include "fm_patch.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The patch files composers exchange: TFI (42 bytes), VGI (43), DMP (a tracker's FM preset,
// versions 0, 9, 10 and 11, 49 to 51 bytes), Y12 (a 128-byte register dump with names) and
// OPM text (a bank for a related chip, of many patches). TFI and DMP are also written.
enum class PatchFormat : std::uint8_t { Tfi, Vgi, Dmp, Y12, Opm };

// The format named by a file name's extension (any case), if it is one of the five.
std::optional<PatchFormat> PatchFormatOfPath(std::string_view path);
const char* PatchFormatName(PatchFormat format); // "TFI"
// The five formats' extensions, in order, each after `prefix` and joined by `separator`: (".",
// ", ") gives ".tfi, .vgi, .dmp, .y12, .opm", ("*.", " ") a file dialog's filter.
std::string PatchExtensionList(std::string_view prefix, std::string_view separator);
bool CanWritePatchFormat(PatchFormat format); // TFI and DMP

// A decoded patch, or the first way in which the bytes break their format. `notes` lists what
// the file holds that a YM2612 patch cannot, and was left out; `warnings` what was read in
// another way than the bytes say, as the chip and other readers do (bits the chip ignores,
// masked), each naming the byte and the field.
struct PatchDecode {
    FmPatch patch;
    std::string fault;
    std::vector<std::string> notes;
    std::vector<std::string> warnings;

    bool ok() const { return fault.empty(); }
};

// Formats without a name leave `patch.name` empty.
PatchDecode DecodePatch(std::span<const std::uint8_t> bytes, PatchFormat format);

PatchDecode DecodeTfi(std::span<const std::uint8_t> bytes);
PatchDecode DecodeVgi(std::span<const std::uint8_t> bytes);
PatchDecode DecodeDmp(std::span<const std::uint8_t> bytes);
// The warning of DecodeDmp on a file whose DT bytes look like this program's earlier layout
// (all four 0, or one 7): a hint only, as a real file may hold them too.
inline constexpr const char* kEarlierDmpHint
    = "its DT bytes are as this program wrote DMP files before it wrote them as other programs "
      "do; if it saved this file, convert it with ombrix-music patch --old-dmp";

// A DMP file as this program wrote them before it wrote them as other programs do (version 11,
// the blocks OP1..OP4, DT as the register holds it), to convert such a file.
PatchDecode DecodeEarlierDmp(std::span<const std::uint8_t> bytes);
PatchDecode DecodeY12(std::span<const std::uint8_t> bytes);
// Patch `index` of an OPM bank, counted from 0 in the order of the file's "@:" lines.
PatchDecode DecodeOpm(std::span<const std::uint8_t> bytes, std::size_t index = 0);

// The patches of an OPM bank in the order of the file: the number written after "@:" (as
// written, "" when none), the name, and the line of the "@:".
struct OpmBankEntry {
    std::string number;
    std::string name;
    std::size_t line = 0;
};
std::vector<OpmBankEntry> OpmBankEntries(std::span<const std::uint8_t> bytes);

// The file of a patch that passes PatchFault. TFI keeps no name, tremolo (AM, AMS), vibrato
// (FMS) or speakers; DMP keeps no name or speakers. `format` must be writable.
std::vector<std::uint8_t> EncodePatch(const FmPatch& patch, PatchFormat format);
std::vector<std::uint8_t> EncodeTfi(const FmPatch& patch);
std::vector<std::uint8_t> EncodeDmp(const FmPatch& patch);

// What `format` cannot keep of `patch`, e.g. { "AM", "name" }: empty when nothing is lost.
std::vector<std::string> FieldsLostInFormat(const FmPatch& patch, PatchFormat format);
