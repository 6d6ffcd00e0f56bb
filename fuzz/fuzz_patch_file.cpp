// Any bytes through one patch file reader (the format is chosen when the target is built).
// Besides the sanitizers' own findings, it stops on a broken promise: a patch read without
// fault that has a field out of its range, a TFI or DMP file that is not written back as the
// same bytes, or a patch that does not come back the same through DMP.
#include "patch/patch_fields.h"
#include "patch/patch_formats.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace {

constexpr PatchFormat kFormat = static_cast<PatchFormat>(FUZZ_PATCH_FORMAT);

void Require(bool promise)
{
    if (!promise)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    const PatchDecode read = DecodePatch(bytes, kFormat);
    if (!read.ok())
        return 0;
    Require(PatchFault(read.patch).empty());
    if (CanWritePatchFormat(kFormat)) {
        const std::vector<std::uint8_t> again = EncodePatch(read.patch, kFormat);
        Require(std::equal(again.begin(), again.end(), bytes.begin(), bytes.end()));
    }
    FmPatch unnamed = read.patch;
    unnamed.name.clear();
    const PatchDecode back = DecodeDmp(EncodeDmp(unnamed));
    Require(back.ok() && back.patch == unnamed);
    return 0;
}
