/*
 * Copies, compares and measures the record of one edit. The common parts are plain fields; the
 * heap part `rare` is made by rareParts() on first use and may be null. Its unique_ptr members
 * rule out a defaulted copy, so the copy is written out by hand and assignment is built on it. A
 * field added to SongChange or Rare must be added to the copy and to operator== too.
 */
#include "song_change.h"

#include <algorithm>

SongChange::SongChange(const SongChange& other)
    : viewBefore(other.viewBefore)
    , viewAfter(other.viewAfter)
    , selectionBefore(other.selectionBefore)
    , selectionAfter(other.selectionAfter)
    , lengthBefore(other.lengthBefore)
    , lengthAfter(other.lengthAfter)
    , writes(other.writes)
    , fullRedraw(other.fullRedraw)
{
    if (!other.rare)
        return;
    const Rare& r = *other.rare;
    // Rare is filled by position, so these values must stand in the order its members are
    // declared. Both songs are cloned, as each Rare owns its own.
    rare = std::make_unique<Rare>(
        Rare { r.field, r.fieldText, r.outputName, r.patchTrack, r.trackBefore, r.trackAfter,
            r.loopStep, r.songBefore ? std::make_unique<SongModel>(*r.songBefore) : nullptr,
            r.songAfter ? std::make_unique<SongModel>(*r.songAfter) : nullptr });
}

SongChange& SongChange::operator=(const SongChange& other)
{
    // The temporary selects the move assignment, so nothing here is overwritten until the whole
    // copy has succeeded.
    if (this != &other)
        *this = SongChange(other);
    return *this;
}

SongChange::~SongChange() = default;

SongChange::Rare& SongChange::rareParts()
{
    if (!rare)
        rare = std::make_unique<Rare>();
    return *rare;
}

bool SongChange::changesSong() const
{
    if (changesLength() || std::any_of(writes.begin(), writes.end(), [](const CellValueWrite& w) {
            return w.before != w.after;
        }))
        return true;
    if (!rare)
        return false;
    // Setting the same value again does not count as a change. Whoever sets songAfter must set
    // songBefore with it, as both are read here.
    return (rare->field && rare->fieldText.before != rare->fieldText.after)
        || (rare->outputName && rare->outputName->before != rare->outputName->after)
        || (rare->patchTrack && rare->trackBefore != rare->trackAfter)
        || (rare->loopStep && rare->loopStep->first != rare->loopStep->second)
        || (rare->songAfter && !rare->songAfter->sameSong(*rare->songBefore));
}

std::size_t SongChange::memoryBytes() const
{
    std::size_t bytes = sizeof(SongChange) + writes.capacity() * sizeof(CellValueWrite);
    if (rare) {
        bytes
            += sizeof(Rare) + rare->fieldText.before.capacity() + rare->fieldText.after.capacity();
        if (rare->outputName)
            bytes += rare->outputName->before.capacity() + rare->outputName->after.capacity();
        for (const Track* t : { &rare->trackBefore, &rare->trackAfter })
            bytes += t->patch.name.capacity();
        // A kept song is reckoned from its grid: 64 steps on 4 tracks are 256 cells of
        // kCellColumns 4-byte values each. Its texts are not counted.
        for (const auto* song : { rare->songBefore.get(), rare->songAfter.get() })
            if (song)
                bytes += sizeof(SongModel)
                    + static_cast<std::size_t>(song->length()) * song->tracks().size()
                        * kCellColumns * sizeof(std::int32_t);
    }
    return bytes;
}

bool SongChange::operator==(const SongChange& other) const
{
    const auto sameRare = [](const Rare* a, const Rare* b) {
        // Null equals only null, so rare parts that exist but hold defaults differ from none.
        if (!a || !b)
            return a == b;
        const auto sameSong
            = [](const SongModel* x, const SongModel* y) { return (!x || !y) ? x == y : *x == *y; };
        return a->field == b->field && a->fieldText == b->fieldText
            && a->outputName == b->outputName && a->patchTrack == b->patchTrack
            && a->trackBefore == b->trackBefore && a->trackAfter == b->trackAfter
            && a->loopStep == b->loopStep && sameSong(a->songBefore.get(), b->songBefore.get())
            && sameSong(a->songAfter.get(), b->songAfter.get());
    };
    return viewBefore == other.viewBefore && viewAfter == other.viewAfter
        && selectionBefore == other.selectionBefore && selectionAfter == other.selectionAfter
        && lengthBefore == other.lengthBefore && lengthAfter == other.lengthAfter
        && writes == other.writes && fullRedraw == other.fullRedraw
        && sameRare(rare.get(), other.rare.get());
}
