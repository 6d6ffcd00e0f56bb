/*
 * Sorts a patch's register writes into the player's fixed order by way of a table indexed by
 * register address, so the order of the writes does not matter.
 */
#include "patch_bytes.h"

#include "patch/register_writes.h"

std::array<std::uint8_t, kPatchByteCount> PatchBytes(const FmPatch& patch)
{
    // The writes for channel 0 land at the bare register addresses.
    std::array<std::uint8_t, 0x100> registers {};
    for (const RegisterWrite& w : PatchRegisterWrites(patch, 0))
        registers[w.address] = w.value;
    std::array<std::uint8_t, kPatchByteCount> bytes {};
    std::size_t at = 0;
    // 28 addresses, 0x30 to 0x9C; the two below make 30.
    for (std::size_t address = 0x30; address < 0xA0; address += 4)
        bytes[at++] = registers[address];
    bytes[at++] = registers[0xB0];
    bytes[at] = registers[0xB4];
    return bytes;
}
