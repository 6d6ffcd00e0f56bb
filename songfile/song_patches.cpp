#include "song_patches.h"

#include "patch/patch_text.h"

namespace {

std::string KeyOf(std::size_t track) { return "Patch" + std::to_string(track + 1); }

} // namespace

SongPatchesRead SongPatchesOf(const SongDocument& song)
{
    SongPatchesRead result;
    for (std::size_t track = 0; track < result.patches.size(); ++track) {
        const auto line = song.extraFacts.find(KeyOf(track));
        if (line == song.extraFacts.end())
            continue;
        const PatchTextRead read = PatchFromText(line->second);
        if (!read.ok) {
            result.error = KeyOf(track) + ": " + read.error;
            return result;
        }
        result.patches[track] = read.patch;
    }
    result.ok = true;
    return result;
}

void SetSongPatches(SongDocument& song, const SongPatches& patches)
{
    for (std::size_t track = 0; track < patches.size(); ++track)
        SetSongPatch(song, track, patches[track]);
}

void SetSongPatch(SongDocument& song, std::size_t track, const FmPatch& patch)
{
    if (patch == kDefaultPatch)
        song.extraFacts.erase(KeyOf(track));
    else
        song.extraFacts[KeyOf(track)] = PatchToText(patch);
}
