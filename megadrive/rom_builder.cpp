#include "rom_builder.h"

#include "patch_bytes.h"
#include "player_image.h"

#include "player/music_check.h"

#include <algorithm>

RomResult BuildRom(std::span<const std::uint8_t> music, const RomSong& song)
{
    RomResult result;
    const CheckResult check = CheckMusicFile(music);
    if (!check.ok) {
        result.error = "not valid music data: " + CheckText(check);
        return result;
    }
    const std::span<const std::uint8_t> player = PlayerImage();
    const std::size_t used = player.size() + kSongMusicOffset + music.size();
    if (used > kMaxRomSize) {
        result.error = "the song is too long for a cartridge (more than 4 MB)";
        return result;
    }
    std::size_t size = kMinRomSize;
    while (size < used)
        size *= 2;

    std::vector<std::uint8_t>& rom = result.bytes;
    rom.assign(size, 0);
    std::copy(player.begin(), player.end(), rom.begin());
    const std::size_t block = player.size();
    rom[block + kSongFlagsOffset] = song.loop ? kSongFlagLoop : 0;
    // The title centred on the screen's 40 columns.
    const std::string shown = song.title.substr(0, kSongTitleSize);
    const std::size_t indent = (kSongTitleSize - shown.size()) / 2;
    std::fill_n(
        rom.begin() + static_cast<std::ptrdiff_t>(block + kSongTitleOffset), kSongTitleSize, ' ');
    std::copy(shown.begin(), shown.end(),
        rom.begin() + static_cast<std::ptrdiff_t>(block + kSongTitleOffset + indent));
    for (std::size_t track = 0; track < song.patches.size(); ++track) {
        const auto bytes = PatchBytes(song.patches[track]);
        std::copy(bytes.begin(), bytes.end(),
            rom.begin()
                + static_cast<std::ptrdiff_t>(
                    block + kSongPatchesOffset + track * kPatchByteCount));
    }
    std::copy(music.begin(), music.end(),
        rom.begin() + static_cast<std::ptrdiff_t>(block + kSongMusicOffset));
    WriteRomHeader(rom, song.title);
    result.ok = true;
    return result;
}
