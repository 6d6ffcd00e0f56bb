/*
 * Builds a ROM for one song: the player, its song block right behind it, zero padding and the
 * header. The result carries bytes only if the music check and the size check pass.
 */
#include "rom_builder.h"

#include "player_image.h"
#include "sound_data.h"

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
    // kSongMusicOffset is also the size of everything in the block before the music.
    const std::size_t used = player.size() + kSongMusicOffset + music.size();
    if (used > kMaxRomSize) {
        result.error = "the song is too long for a cartridge (more than 4 MB)";
        return result;
    }
    std::size_t size = kMinRomSize;
    // 300 KB used gives 512 KB: 128, 256, 512.
    while (size < used)
        size *= 2;

    std::vector<std::uint8_t>& rom = result.bytes;
    rom.assign(size, 0);
    std::copy(player.begin(), player.end(), rom.begin());
    const std::vector<std::uint8_t> block = SongBlock(music, song);
    std::copy(block.begin(), block.end(), rom.begin() + static_cast<std::ptrdiff_t>(player.size()));
    // Needs the finished image, since the checksum covers the song.
    WriteRomHeader(rom, song.title);
    result.ok = true;
    return result;
}
