/*
 * Checks the songs, turns each into a block and collects the sound driver, its 68000 sources, the
 * blocks and an example game as named files in memory. BuildDriverPackage passes one set of blocks
 * both to the files and to ExampleGameRom, so game.md plays the same data as song_N.bin.
 * SoundsSource gets only the counts, so its labels and file names have to match the names
 * BuildDriverPackage gives. The order matters: all checks come before the first file is added, so
 * a failed package has an error and no files.
 */
#include "driver_package.h"

#include "rom_header.h"
#include "sound_data.h"

#include "player/music_check.h"

extern const std::uint8_t kSoundDriverBytes[];
extern const std::size_t kSoundDriverBytesSize;
extern const std::uint8_t kExampleGameBytes[];
extern const std::size_t kExampleGameBytesSize;
extern const std::uint8_t kExampleGameSource[];
extern const std::size_t kExampleGameSourceSize;
extern const std::uint8_t kSoundDriverInclude[];
extern const std::size_t kSoundDriverIncludeSize;
extern const std::uint8_t kSoundDriverHeader[];
extern const std::size_t kSoundDriverHeaderSize;

namespace {

std::vector<std::uint8_t> Bytes(const std::uint8_t* bytes, std::size_t size)
{
    return { bytes, bytes + size };
}

std::vector<std::uint8_t> Text(const std::string& text) { return { text.begin(), text.end() }; }

constexpr const char* kImageSource
    = "| The sound driver's image, for games in C (see sound_driver.h): assemble and link it\n"
      "| with the game.\n"
      "        .section .rodata\n"
      "        .global sound_driver_image, sound_driver_image_end\n"
      "        .balign 2\n"
      "sound_driver_image:\n"
      "        .incbin \"sound_driver.bin\"\n"
      "sound_driver_image_end:\n";

// The source of the sound table and its blocks, laid out as SoundData lays them out.
std::string SoundsSource(std::size_t songs, std::size_t effects)
{
    std::string s
        = "| The sound table (at the label sound_table) and the songs' and effects' blocks.\n";
    // Four bytes come before the first address, the same head that SoundData writes, so entry n
    // lies at 4 + 4 * n in both.
    s += "        .byte   " + std::to_string(songs) + ", " + std::to_string(effects) + ", 0, 0\n";
    for (std::size_t i = 0; i < songs; ++i)
        s += "        .long   song_" + std::to_string(i) + "\n";
    for (std::size_t i = 0; i < effects; ++i)
        s += "        .long   effect_" + std::to_string(i) + "\n";
    // A block can have an odd length, so each one is aligned anew: the 68000 reads words and longs
    // only at even addresses.
    const auto block = [&s](const std::string& name) {
        s += "        .balign 2\n" + name + ":\n        .incbin \"" + name + ".bin\"\n";
    };
    for (std::size_t i = 0; i < songs; ++i)
        block("song_" + std::to_string(i));
    for (std::size_t i = 0; i < effects; ++i)
        block("effect_" + std::to_string(i));
    return s;
}

} // namespace

std::span<const std::uint8_t> SoundDriverImage()
{
    return { kSoundDriverBytes, kSoundDriverBytesSize };
}

std::vector<std::uint8_t> ExampleEffect()
{
    // A blip that falls an octave and fades in 24 ticks.
    PsgEffect e;
    e.channel = 0;
    // The attenuation takes bits 15..12 and rises by one every two ticks, from 0 to 11. The
    // divider below it goes from 200 to 407 (200 + 9 * 23), about double and so an octave lower,
    // and stays within its 10 bits.
    for (std::uint16_t tick = 0; tick < 24; ++tick)
        e.ticks.push_back(static_cast<std::uint16_t>((tick / 2) << 12 | (200 + 9 * tick)));
    return EffectBlock(e);
}

std::vector<std::uint8_t> ExampleGameRom(const std::vector<std::vector<std::uint8_t>>& songBlocks,
    const std::vector<std::vector<std::uint8_t>>& effectBlocks)
{
    std::vector<std::uint8_t> rom = Bytes(kExampleGameBytes, kExampleGameBytesSize);
    // The table holds absolute addresses, so SoundData is told the offset at which it will lie:
    // right behind the game, at the size the ROM has so far.
    const std::vector<std::uint8_t> sound
        = SoundData(static_cast<std::uint32_t>(rom.size()), songBlocks, effectBlocks);
    rom.insert(rom.end(), sound.begin(), sound.end());
    std::size_t size = kMinRomSize;
    while (size < rom.size())
        size *= 2;
    rom.resize(size, 0);
    // Comes last because the end address and the checksum depend on the padded size and the final
    // bytes.
    WriteRomHeader(rom, "OMBRIX SOUND DRIVER EXAMPLE");
    return rom;
}

DriverPackage BuildDriverPackage(const std::vector<PackageSong>& songs)
{
    DriverPackage package;
    // The table keeps the song count in one byte, hence 255.
    if (songs.empty() || songs.size() > 255) {
        package.error = "the driver takes 1 to 255 songs";
        return package;
    }
    std::vector<std::vector<std::uint8_t>> blocks;
    std::size_t total = 0;
    for (const PackageSong& s : songs) {
        const CheckResult check = CheckMusicFile(s.music);
        // The message counts songs from 1 while the files count from 0: a failure in the third
        // song, with two blocks done, reads "song 3".
        if (!check.ok) {
            package.error = "song " + std::to_string(blocks.size() + 1)
                + " is not valid music data: " + CheckText(check);
            return package;
        }
        blocks.push_back(SongBlock(s.music, s.song));
        total += blocks.back().size();
    }
    if (total + kExampleGameBytesSize > kMaxRomSize) {
        package.error = "the songs are too long for a cartridge (more than 4 MB)";
        return package;
    }
    const std::vector<std::vector<std::uint8_t>> effects { ExampleEffect() };
    std::vector<PackageFile>& f = package.files;
    f.push_back({ "sound_driver.bin", Bytes(kSoundDriverBytes, kSoundDriverBytesSize) });
    f.push_back({ "sound_driver.inc", Bytes(kSoundDriverInclude, kSoundDriverIncludeSize) });
    f.push_back({ "sound_driver.h", Bytes(kSoundDriverHeader, kSoundDriverHeaderSize) });
    f.push_back({ "sound_driver_image.s", Text(kImageSource) });
    // These numbers are the ones the .incbin lines of sounds.s ask for.
    for (std::size_t i = 0; i < blocks.size(); ++i)
        f.push_back({ "song_" + std::to_string(i) + ".bin", blocks[i] });
    f.push_back({ "effect_0.bin", effects[0] });
    f.push_back({ "sounds.s", Text(SoundsSource(blocks.size(), effects.size())) });
    f.push_back({ "game.s", Bytes(kExampleGameSource, kExampleGameSourceSize) });
    f.push_back({ "game.md", ExampleGameRom(blocks, effects) });
    package.ok = true;
    return package;
}
