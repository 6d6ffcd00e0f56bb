// Any bytes through one patch file reader (the format is chosen when the target is built).
// Besides the sanitizers' own findings, it stops on a broken promise: a patch read without
// fault that has a field out of its range, a TFI or DMP file read as it stands (no warning,
// nothing left out, DMP of the version written) that is not written back as the same bytes,
// a patch that does not come back the same through DMP (detune 4, none, as 0), or an OPM bank whose
// patches, chosen by place or by number, break those promises or are found past the bank's end.
#include "patch/patch_fields.h"
#include "patch/patch_file.h"
#include "patch/patch_formats.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace {

constexpr PatchFormat kFormat = static_cast<PatchFormat>(FUZZ_PATCH_FORMAT);
constexpr std::uint8_t kDmpVersionWritten = 11;
constexpr std::size_t kBankPatchesTried = 16;

void Require(bool promise)
{
    if (!promise)
        __builtin_trap();
}

void RequireSound(const PatchDecode& read)
{
    if (!read.ok())
        return;
    Require(PatchFault(read.patch).empty());
    FmPatch unnamed = read.patch;
    unnamed.name.clear();
    const PatchDecode back = DecodeDmp(EncodeDmp(unnamed));
    // DMP's centred detune has one "none": the register's 4 comes back as 0, the same sound.
    for (FmOperator& o : unnamed.operators)
        o.detune = o.detune == 4 ? 0 : o.detune;
    Require(back.ok() && back.patch == unnamed);
    // Nothing read otherwise than written, though all four DT at -3 look like the earlier layout.
    for (const std::string& warning : back.warnings)
        Require(warning == kEarlierDmpHint);
}

void FuzzBank(std::span<const std::uint8_t> bytes)
{
    const std::vector<OpmBankEntry> entries = OpmBankEntries(bytes);
    for (std::size_t i = 0; i < std::min(entries.size(), kBankPatchesTried); ++i) {
        const PatchDecode read = DecodeOpm(bytes, i);
        RequireSound(read);
        const PatchFileRead chosen = ReadPatchBytes(bytes, "bank.opm", { entries[i].number, {} });
        Require(!chosen.ok || PatchFault(chosen.patch).empty());
    }
    Require(!DecodeOpm(bytes, entries.size()).ok());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    if (kFormat == PatchFormat::Opm)
        FuzzBank(bytes);
    if (kFormat == PatchFormat::Dmp)
        RequireSound(DecodeEarlierDmp(bytes));
    const PatchDecode read = DecodePatch(bytes, kFormat);
    RequireSound(read);
    if (!read.ok())
        return 0;
    const bool asItStands = read.warnings.empty() && read.notes.empty()
        && (kFormat != PatchFormat::Dmp || bytes[0] == kDmpVersionWritten);
    if (CanWritePatchFormat(kFormat) && asItStands) {
        const std::vector<std::uint8_t> again = EncodePatch(read.patch, kFormat);
        Require(std::equal(again.begin(), again.end(), bytes.begin(), bytes.end()));
    }
    return 0;
}
