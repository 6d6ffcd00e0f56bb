#pragma once

#include "chip_song.h"
#include "pitch_motion.h"
#include "player/chip_timeline.h"
#include "sequencer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Where a voice writes the chip's bytes of the tick being played, and notes what it could
// not play.
class TickOutput {
public:
    TickOutput(ChipTimeline& timeline, std::vector<ChipProblem>& problems)
        : m_timeline(timeline)
        , m_problems(problems)
    {
    }
    void at(std::uint32_t tick) { m_tick = tick; }
    std::uint32_t tick() const { return m_tick; }
    void fm(bool part2, std::uint8_t address, std::uint8_t value)
    {
        m_timeline.writes.push_back(
            { m_tick, part2 ? ChipPort::Fm1 : ChipPort::Fm0, address, value });
    }
    void psg(std::uint8_t value)
    {
        m_timeline.writes.push_back({ m_tick, ChipPort::Psg, 0, value });
    }
    ChipTimeline& timeline() { return m_timeline; }
    void problem(std::int32_t track, std::int32_t step, std::string reason)
    {
        m_problems.push_back({ track, step, std::move(reason) });
    }

private:
    ChipTimeline& m_timeline;
    std::vector<ChipProblem>& m_problems;
    std::uint32_t m_tick = 0;
};

// One track's sound on its channel. Each tick of a step the sequencer calls play() with the
// step's cell and the tick within the step; before the first step played, carry() with each
// earlier cell.
class Voice {
public:
    virtual ~Voice() = default;
    virtual void setUp(TickOutput& out) = 0;
    virtual void carry(const ChipCell& cell) = 0;
    virtual void play(const ChipCell& cell, std::int32_t step, std::int32_t tick, TickOutput& out)
        = 0;
    // Called once after the song's last tick.
    virtual void finish(TickOutput&) { }
};

// The tick at which a cell's note and volume take effect: its delay, or 0.
std::int32_t NoteTick(const ChipCell& cell);

std::unique_ptr<Voice> MakeFmVoice(const ChipSong& song, std::int32_t track);
std::unique_ptr<Voice> MakePsgVoice(const ChipSong& song, std::int32_t track);
std::unique_ptr<Voice> MakeSampleVoice(const ChipSong& song, std::int32_t track);
