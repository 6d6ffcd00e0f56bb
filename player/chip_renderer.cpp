#include "chip_renderer.h"

#include "vgm_retime.h"
#include "vgm_writer.h"

#include <gme/gme.h>
#include <soxr.h>

#include <algorithm>

namespace {

// Frames the emulator renders at a time: small, so that mute and a block's cost stay even.
constexpr std::size_t kInputFrames = 256;

std::uint32_t Le32At(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8
        | static_cast<std::uint32_t>(bytes[at + 2]) << 16
        | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

} // namespace

std::unique_ptr<ChipRenderer> ChipRenderer::open(
    std::span<const std::uint8_t> vgm, std::string& error, std::uint32_t songStart)
{
    if (vgm.size() < kVgmHeaderSize || vgm[0] != 'V' || vgm[1] != 'g' || vgm[2] != 'm'
        || vgm[3] != ' ') {
        error = "not a VGM file";
        return nullptr;
    }
    if (gme_vgm_type == nullptr) {
        error = "the game music emulator library was built without its VGM player";
        return nullptr;
    }
    // The library stretches time by kLibraryTimeRatio, and the resampler by kLibraryPitchRatio.
    RetimedVgm retimed = RetimeVgm(vgm, 1.0 / (kLibraryTimeRatio * kLibraryPitchRatio));
    if (!retimed.ok) {
        error = "the emulator refused the VGM data: " + retimed.error;
        return nullptr;
    }
    std::unique_ptr<ChipRenderer> renderer(new ChipRenderer);
    renderer->m_vgm = std::move(retimed.bytes);
    const std::uint32_t total = Le32At(vgm, 0x18);
    songStart = std::min(songStart, total);
    renderer->m_total = total - songStart;
    const std::vector<std::uint8_t>& bytes = renderer->m_vgm;
    if (const gme_err_t err = gme_open_data(
            bytes.data(), static_cast<long>(bytes.size()), &renderer->m_emu, kVgmSampleRate)) {
        error = std::string("the emulator refused the VGM data: ") + err;
        return nullptr;
    }
    // Keep the silence before the first note and after the last: the timing is the song's.
    gme_ignore_silence(renderer->m_emu, 1);
    gme_set_autoload_playback_limit(renderer->m_emu, 0);
    if (const gme_err_t err = gme_start_track(renderer->m_emu, 0)) {
        error = std::string("the emulator cannot start the song: ") + err;
        return nullptr;
    }

    // The emulator's frames sound right when read at 44.1 kHz / kLibraryPitchRatio.
    // The quality of the 16-bit output (it holds back 607 frames where high quality holds
    // 920, which mute would wait for); no dither and one thread: the same VGM always gives the
    // same bytes, and the sound output's thread starts no others.
    soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
    io.flags |= SOXR_NO_DITHER;
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_16_BITQ, 0);
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    soxr_error_t soxrError = nullptr;
    renderer->m_resampler = soxr_create(kVgmSampleRate / kLibraryPitchRatio, kVgmSampleRate, 2,
        &soxrError, &io, &quality, &runtime);
    if (soxrError != nullptr) {
        error = std::string("the resampler cannot start: ") + soxrError;
        return nullptr;
    }
    renderer->m_input.resize(kInputFrames * 2);
    // What comes before the song's time 0 (the set-up's settle) is emulated and dropped by
    // the first render(), so that a mute set before it holds from the first sample.
    renderer->m_before.resize(std::size_t { songStart } * 2);
    return renderer;
}

ChipRenderer::~ChipRenderer()
{
    if (m_resampler != nullptr)
        soxr_delete(m_resampler);
    if (m_emu != nullptr)
        gme_delete(m_emu);
}

bool ChipRenderer::resampled(std::int16_t* stereo, std::size_t frames)
{
    std::size_t made = 0;
    while (made < frames) {
        if (m_inputAt == m_inputEnd) {
            if (const gme_err_t err
                = gme_play(m_emu, static_cast<int>(kInputFrames * 2), m_input.data())) {
                m_error = std::string("the emulator failed while rendering: ") + err;
                return false;
            }
            m_inputAt = 0;
            m_inputEnd = kInputFrames;
        }
        std::size_t used = 0;
        std::size_t out = 0;
        if (const soxr_error_t err = soxr_process(m_resampler, m_input.data() + 2 * m_inputAt,
                m_inputEnd - m_inputAt, &used, stereo + 2 * made, frames - made, &out)) {
            m_error = std::string("the resampler failed: ") + err;
            return false;
        }
        m_inputAt += used;
        made += out;
    }
    return true;
}

std::size_t ChipRenderer::render(std::int16_t* stereo, std::size_t frames)
{
    const auto count = static_cast<std::size_t>(
        std::min<std::uint64_t>(frames, m_total > m_done ? m_total - m_done : 0));
    if (!m_before.empty()) {
        const bool ok = resampled(m_before.data(), m_before.size() / 2);
        m_before.clear(); // keeps its memory: nothing is freed on the caller's thread
        if (!ok) {
            m_done = m_total;
            return 0;
        }
    }
    if (count > 0 && !resampled(stereo, count)) {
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
