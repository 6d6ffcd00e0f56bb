#pragma once

#include "fm_patch.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The patch files composers exchange: TFI (42 bytes), VGI (43), DMP (a tracker's FM preset,
// version 11, 51 bytes), Y12 (a 128-byte register dump with names) and OPM text (a bank for a
// related chip, of which the first patch is taken). TFI and DMP are also written.
enum class PatchFormat : std::uint8_t { Tfi, Vgi, Dmp, Y12, Opm };

// The format named by a file name's extension (any case), if it is one of the five.
std::optional<PatchFormat> PatchFormatOfPath(std::string_view path);
const char* PatchFormatName(PatchFormat format); // "TFI"
bool CanWritePatchFormat(PatchFormat format); // TFI and DMP

// A decoded patch, or the first way in which the bytes break their format. `notes` lists what
// the file holds that a YM2612 patch cannot, and was left out.
struct PatchDecode {
    FmPatch patch;
    std::string fault;
    std::vector<std::string> notes;

    bool ok() const { return fault.empty(); }
};

// Formats without a name leave `patch.name` empty.
PatchDecode DecodePatch(std::span<const std::uint8_t> bytes, PatchFormat format);

PatchDecode DecodeTfi(std::span<const std::uint8_t> bytes);
PatchDecode DecodeVgi(std::span<const std::uint8_t> bytes);
PatchDecode DecodeDmp(std::span<const std::uint8_t> bytes);
PatchDecode DecodeY12(std::span<const std::uint8_t> bytes);
PatchDecode DecodeOpm(std::span<const std::uint8_t> bytes);

// The file of a patch that passes PatchFault. TFI keeps no name, tremolo (AM, AMS), vibrato
// (FMS) or speakers; DMP keeps no name or speakers. `format` must be writable.
std::vector<std::uint8_t> EncodePatch(const FmPatch& patch, PatchFormat format);
std::vector<std::uint8_t> EncodeTfi(const FmPatch& patch);
std::vector<std::uint8_t> EncodeDmp(const FmPatch& patch);

// What `format` cannot keep of `patch`, e.g. { "AM", "name" }: empty when nothing is lost.
std::vector<std::string> FieldsLostInFormat(const FmPatch& patch, PatchFormat format);
