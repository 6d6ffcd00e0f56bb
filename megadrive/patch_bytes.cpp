#include "patch_bytes.h"

#include "patch/register_writes.h"

std::array<std::uint8_t, kPatchByteCount> PatchBytes(const FmPatch& patch)
{
    // The patch library's writes for channel 0 put each register at its place here: the
    // operator registers by address, then 0xB0 and 0xB4.
    std::array<std::uint8_t, kPatchByteCount> bytes {};
    for (const RegisterWrite& w : PatchRegisterWrites(patch, 0)) {
        if (w.address >= 0x30 && w.address < 0xA0)
            bytes[(w.address - 0x30) / 4] = w.value;
        else if (w.address == 0xB0)
            bytes[28] = w.value;
        else if (w.address == 0xB4)
            bytes[29] = w.value;
    }
    return bytes;
}
