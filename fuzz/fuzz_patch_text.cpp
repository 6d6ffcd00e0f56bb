// Any bytes as a song file's patch line. Besides the sanitizers' own findings, it stops on a
// broken promise: a line read without fault that is not exactly how the patch is written, or
// a patch with a field out of its range.
#include "patch/patch_fields.h"
#include "patch/patch_text.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const PatchTextRead read = PatchFromText(text);
    if (read.ok && (PatchToText(read.patch) != text || !PatchFault(read.patch).empty()))
        __builtin_trap();
    return 0;
}
