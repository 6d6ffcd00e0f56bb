/*
 * Plays a VGM held in memory through the game music emulator library and hands out its samples
 * block by block. open() does all that can be refused, so a renderer that exists has a started
 * track; render() then counts frames against the total from the VGM header, and that count, not
 * the library, decides where the song ends.
 */
#include "chip_renderer.h"

#include "player/vgm_writer.h"

#include <gme/gme.h>

#include <algorithm>

std::unique_ptr<ChipRenderer> ChipRenderer::open(std::vector<std::uint8_t> vgm, std::string& error)
{
    if (vgm.size() < kVgmHeaderSize) {
        error = "not a VGM file";
        return nullptr;
    }
    if (gme_vgm_type == nullptr) {
        error = "the game music emulator library was built without its VGM player";
        return nullptr;
    }
    std::unique_ptr<ChipRenderer> renderer(new ChipRenderer);
    // Moved in before the emulator opens it, so that the address the emulator is given stays good
    // for the renderer's whole life.
    renderer->m_vgm = std::move(vgm);
    const std::vector<std::uint8_t>& bytes = renderer->m_vgm;
    // The VGM header's total sample count, little-endian: bytes 44 AC 00 00 give 0xAC44, or 44100
    // samples, one second.
    renderer->m_total = static_cast<std::uint32_t>(bytes[0x18] | bytes[0x19] << 8
        | bytes[0x1A] << 16 | static_cast<std::uint32_t>(bytes[0x1B]) << 24);
    if (const gme_err_t err = gme_open_data(
            bytes.data(), static_cast<long>(bytes.size()), &renderer->m_emu, kVgmSampleRate)) {
        error = std::string("the emulator refused the VGM data: ") + err;
        return nullptr;
    }
    // Keep the silence before the first note and after the last: the timing is the song's.
    gme_ignore_silence(renderer->m_emu, 1);
    // Keeps the library from applying a track length and fade of its own; m_total alone ends the
    // song.
    gme_set_autoload_playback_limit(renderer->m_emu, 0);
    if (const gme_err_t err = gme_start_track(renderer->m_emu, 0)) {
        error = std::string("the emulator cannot start the song: ") + err;
        return nullptr;
    }
    return renderer;
}

ChipRenderer::~ChipRenderer()
{
    if (m_emu != nullptr)
        gme_delete(m_emu);
}

std::size_t ChipRenderer::render(std::int16_t* stereo, std::size_t frames)
{
    const auto count = static_cast<std::size_t>(
        std::min<std::uint64_t>(frames, m_total > m_done ? m_total - m_done : 0));
    // gme_play() counts single 16-bit values, two to a stereo frame, so 512 frames ask for 1024.
    if (count > 0 && gme_play(m_emu, static_cast<int>(count * 2), stereo) != nullptr) {
        m_done = m_total; // an emulator fault ends the song rather than playing noise
        return 0;
    }
    m_done += count;
    return count;
}

void ChipRenderer::setMuted(std::uint8_t mask)
{
    if (mask == m_muted)
        return;
    m_muted = mask;
    for (int voice = 0; voice < 6; ++voice)
        gme_mute_voice(m_emu, voice, (mask >> voice) & 1);
}
