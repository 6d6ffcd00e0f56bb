/*
 * Writes the cartridge header into a finished image and makes titles fit for it. WriteRomHeader
 * fills the text and address fields first, then stores the checksum, which RomChecksum takes from
 * the bytes behind the header.
 */
#include "rom_header.h"

#include <algorithm>
#include <cassert>

namespace {

// Pads short text with spaces and cuts long text at the field's size, so a field is always filled
// whole.
void PutText(std::span<std::uint8_t> rom, std::size_t at, std::size_t size, std::string_view text)
{
    for (std::size_t i = 0; i < size; ++i)
        rom[at + i] = static_cast<std::uint8_t>(i < text.size() ? text[i] : ' ');
}

void PutLong(std::span<std::uint8_t> rom, std::size_t at, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        rom[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

} // namespace

std::uint16_t RomChecksum(std::span<const std::uint8_t> rom)
{
    std::uint32_t sum = 0;
    for (std::size_t at = kRomChecksumStart; at < rom.size(); at += 2) {
        const std::uint32_t low = at + 1 < rom.size() ? rom[at + 1] : 0;
        // The sum may wrap at 32 bits without harm, as only its low 16 bits are kept.
        sum += static_cast<std::uint32_t>(rom[at]) << 8 | low;
    }
    return static_cast<std::uint16_t>(sum);
}

void WriteRomHeader(std::span<std::uint8_t> rom, std::string_view title)
{
    assert(rom.size() >= kRomChecksumStart);
    // Blanks the whole header, so fields not set below stay spaces.
    PutText(rom, kRomHeaderOffset, 256, "");
    PutText(rom, 0x100, 16, kRomSystemName);
    PutText(rom, 0x110, 16, "(C)TOT  2026.DEC");
    PutText(rom, kRomTitleOffset, kRomTitleSize, title.substr(0, kRomTitleSize));
    PutText(rom, kRomOverseasTitleOffset, kRomTitleSize, title.substr(0, kRomTitleSize));
    PutText(rom, 0x180, 14, "GM 00000000-00");
    PutText(rom, 0x190, 16, "J");
    PutLong(rom, kRomStartAddressOffset, 0);
    // The address of the last byte, not the size: 128 KB gives 0x0001FFFF.
    PutLong(rom, kRomEndAddressOffset, static_cast<std::uint32_t>(rom.size() - 1));
    PutLong(rom, 0x1A8, 0x00FF0000);
    PutLong(rom, 0x1AC, 0x00FFFFFF);
    PutText(rom, 0x1F0, 16, "JUE");
    const std::uint16_t sum = RomChecksum(rom);
    rom[kRomChecksumOffset] = static_cast<std::uint8_t>(sum >> 8);
    rom[kRomChecksumOffset + 1] = static_cast<std::uint8_t>(sum & 0xFF);
}

std::string RomTitle(std::string_view songFilePath)
{
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
    // path.
    std::string_view name = songFilePath.substr(songFilePath.find_last_of('/') + 1);
    const std::size_t dot = name.find_last_of('.');
    // A dot in first place is no extension: ".tune" stays whole and becomes ".TUNE".
    if (dot != std::string_view::npos && dot > 0)
        name = name.substr(0, dot);
    std::string title;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // A two-byte character such as 0xC3 0xA9 gives one "?": the first byte falls through to
        // the last branch, the second is skipped here.
        if (byte >= 0x80 && byte < 0xC0)
            continue; // the rest of a UTF-8 character already shown as "?"
        if (byte >= 'a' && byte <= 'z')
            title += static_cast<char>(byte - 'a' + 'A');
        else if (byte >= 0x20 && byte < 0x7F)
            title += c;
        else
            title += '?';
    }
    if (title.size() > kRomTitleSize)
        title.resize(kRomTitleSize);
    return title.empty() ? std::string(kDefaultRomTitle) : title;
}
