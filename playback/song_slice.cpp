/*
 * Cuts a song at a step: copies the later words with their steps counted from the cut, and fills
 * the gap before them with a rest.
 */
#include "song_slice.h"

#include <algorithm>

MusicFile SliceFromStep(const MusicFile& file, std::int64_t step)
{
    MusicFile slice;
    slice.header = file.header;
    slice.readable = file.readable;
    step = std::max<std::int64_t>(step, 0);
    if (step >= file.totalSteps)
        return slice;
    // The binary search needs the words in ascending step order.
    const auto first = std::lower_bound(file.words.begin(), file.words.end(), step,
        [](const PlacedWord& w, std::int64_t s) { return w.step < s; });
    // The wait from `step` to the first kept event (the word before it may span `step`).
    const std::int64_t firstStep = first == file.words.end() ? file.totalSteps : first->step;
    // With words at steps 4 and 10, a cut at 6 gives a rest of 4, then the second word at step 4.
    if (firstStep > step) {
        PlacedWord lead;
        lead.word = DecodeWord(0x001);
        lead.word.delaySteps = static_cast<std::int32_t>(firstStep - step);
        slice.words.push_back(lead);
    }
    for (auto w = first; w != file.words.end(); ++w) {
        PlacedWord kept = *w;
        kept.step -= step;
        slice.words.push_back(kept);
    }
    slice.totalSteps = file.totalSteps - step;
    return slice;
}
