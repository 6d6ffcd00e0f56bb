/*
 * Lays out songs and effects as the bytes the player and the sound driver read. SongBlock and
 * EffectBlock each make one block that holds no addresses, so it can lie anywhere; SoundData then
 * joins the blocks behind a table of their absolute addresses.
 */
#include "sound_data.h"

#include "patch_bytes.h"
#include "player_image.h"

#include <algorithm>

std::vector<std::uint8_t> SongBlock(std::span<const std::uint8_t> music, const RomSong& song)
{
    // Covers everything before the music; the zeros also supply the byte between flags and title.
    std::vector<std::uint8_t> block(kSongMusicOffset, 0);
    block[kSongFlagsOffset] = song.loop ? kSongFlagLoop : 0;
    // The title centred on the screen's 40 columns.
    const std::string shown = song.title.substr(0, kSongTitleSize);
    // A title of 19 characters gets 10 spaces before it and 11 after, as the division rounds down.
    const std::size_t indent = (kSongTitleSize - shown.size()) / 2;
    std::fill_n(block.begin() + kSongTitleOffset, kSongTitleSize, ' ');
    std::copy(shown.begin(), shown.end(),
        block.begin() + static_cast<std::ptrdiff_t>(kSongTitleOffset + indent));
    // The sixth patch starts at 42 + 5 * 30 = 192 and ends at 222, where the music begins.
    for (std::size_t track = 0; track < song.patches.size(); ++track) {
        const auto bytes = PatchBytes(song.patches[track]);
        std::copy(bytes.begin(), bytes.end(),
            block.begin()
                + static_cast<std::ptrdiff_t>(kSongPatchesOffset + track * kPatchByteCount));
    }
    block.insert(block.end(), music.begin(), music.end());
    return block;
}

std::vector<std::uint8_t> EffectBlock(const PsgEffect& effect)
{
    // The count is stored in two bytes, so ticks past 65535 are dropped, and the loop below writes
    // just as many as the count says.
    const auto ticks
        = static_cast<std::uint16_t>(std::min<std::size_t>(effect.ticks.size(), 0xFFFF));
    std::vector<std::uint8_t> block { 1, effect.channel, static_cast<std::uint8_t>(ticks >> 8),
        static_cast<std::uint8_t>(ticks & 0xFF) };
    for (std::size_t i = 0; i < ticks; ++i) {
        block.push_back(static_cast<std::uint8_t>(effect.ticks[i] >> 8));
        block.push_back(static_cast<std::uint8_t>(effect.ticks[i] & 0xFF));
    }
    return block;
}

std::vector<std::uint8_t> SoundData(std::uint32_t at,
    const std::vector<std::vector<std::uint8_t>>& songBlocks,
    const std::vector<std::vector<std::uint8_t>>& effectBlocks)
{
    std::vector<std::uint8_t> data { static_cast<std::uint8_t>(songBlocks.size()),
        static_cast<std::uint8_t>(effectBlocks.size()), 0, 0 };
    const std::size_t count = songBlocks.size() + effectBlocks.size();
    // Room for all addresses is made first, so that the blocks' places are final: one song and one
    // effect put the first block at `at` + 12.
    data.resize(4 + 4 * count);
    std::size_t entry = 4;
    const auto place = [&](const std::vector<std::uint8_t>& block) {
        // Evens out the offset; the address is then even too, provided `at` is.
        if (data.size() % 2 != 0)
            data.push_back(0);
        const std::uint32_t address = at + static_cast<std::uint32_t>(data.size());
        for (int i = 0; i < 4; ++i)
            data[entry + static_cast<std::size_t>(i)]
                = static_cast<std::uint8_t>(address >> (24 - 8 * i));
        entry += 4;
        data.insert(data.end(), block.begin(), block.end());
    };
    // Songs go first, as the table lists their addresses before the effects'.
    for (const auto& block : songBlocks)
        place(block);
    for (const auto& block : effectBlocks)
        place(block);
    return data;
}
