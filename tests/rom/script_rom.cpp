/*
 * Appends a command script and its sound data to a ROM image read from a file, then doubles the
 * size from the minimum until all fits, pads with zeros and writes the header.
 */
#include "script_rom.h"

#include "megadrive/rom_builder.h"
#include "megadrive/rom_header.h"
#include "megadrive/sound_data.h"

#include <algorithm>
#include <fstream>
#include <iterator>

std::vector<std::uint8_t> ScriptRom(const std::vector<Command>& script,
    const std::vector<std::vector<std::uint8_t>>& songs,
    const std::vector<std::vector<std::uint8_t>>& effects)
{
    std::ifstream in(COMMAND_SCRIPT_BIN, std::ios::binary);
    std::vector<std::uint8_t> rom { std::istreambuf_iterator<char>(in),
        std::istreambuf_iterator<char>() };
    if (rom.size() < 0x200)
        return {};
    // At the image's end: the table's address, the script, then the table and its blocks.
    const std::size_t table = rom.size() + 4 + 6 * (script.size() + 1);
    // The address is stored high byte first, as the 68000 reads it.
    for (int i = 0; i < 4; ++i)
        rom.push_back(static_cast<std::uint8_t>(table >> (24 - 8 * i)));
    for (const Command& c : script)
        rom.insert(rom.end(),
            { static_cast<std::uint8_t>(c.frame >> 8), static_cast<std::uint8_t>(c.frame & 0xFF),
                c.command, c.first, c.second, 0 });
    // This closing entry is the + 1 in the table's address. With one command the table starts 4 +
    // 12 bytes after the image, exactly where the sound data is appended.
    rom.insert(rom.end(), { 0xFF, 0xFF, 0, 0, 0, 0 });
    const std::vector<std::uint8_t> sound
        = SoundData(static_cast<std::uint32_t>(table), songs, effects);
    rom.insert(rom.end(), sound.begin(), sound.end());
    std::size_t size = kMinRomSize;
    while (size < rom.size())
        size *= 2;
    rom.resize(size, 0);
    WriteRomHeader(rom, "SOUND DRIVER COMMANDS");
    return rom;
}
