#include "song_build.h"

#include "build/header_bytes.h"
#include "build/music_build.h"
#include "song/field_rules.h"
#include "song/numeric_value.h"

namespace {

std::string HeldTempoText(const std::string& tempo)
{
    return TempoFitsByte(NumericValue(tempo)) ? tempo : TempoRuleText(tempo);
}

} // namespace

std::vector<std::uint8_t> BuildSongBytes(const SongDocument& song)
{
    Module1 grid;
    ApplySongToModule(song, grid);
    const std::int32_t intro = FloorToInt32(NumericValue(song.intro));
    return CompileToBytes(grid, intro, NumericValue(HeldTempoText(song.tempo)));
}

std::string TempoTextAfterBuild(const std::string& tempo)
{
    const std::string held = HeldTempoText(tempo);
    const double value = NumericValue(held);
    return value == 64 || value == 0 ? "64" : held;
}
