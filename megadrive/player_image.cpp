/*
 * Gives out the player's bytes as a view without copying, and checks at compile time that the song
 * block's parts adjoin.
 */
#include "player_image.h"

#include "patch_bytes.h"

extern const std::uint8_t kPlayerImageBytes[];
extern const std::size_t kPlayerImageBytesSize;

static_assert(kSongPatchesOffset == kSongTitleOffset + kSongTitleSize);
static_assert(kSongMusicOffset == kSongPatchesOffset + 6 * kPatchByteCount);

std::span<const std::uint8_t> PlayerImage() { return { kPlayerImageBytes, kPlayerImageBytesSize }; }
