/*
 * Turns a sound file into DAC bytes through a chain of checks, each able to end the import with a
 * reason. The file's size is checked before it is opened and its header before its frames are
 * read. The frames are then averaged to mono, resampled and scaled to 8 bits. The sample is filled
 * in only when ok is set.
 */
#include "sample_import.h"

#include "output/file_stem.h"
#include "player/chip_timeline.h"

#include <sndfile.h>
#include <soxr.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// Lets a unique_ptr close the file on every return path; the closer isn't called when sf_open gave
// null.
struct SndFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

// libsndfile reads what a cut-short WAV or AIFF file still holds and only notes in its log
// that the sound chunk's size ("data : 16000 (should be 7978)") exceeds the file.
std::string CutShortNote(SNDFILE* file)
{
    std::string log(16384, '\0');
    sf_command(file, SFC_GET_LOG_INFO, log.data(), static_cast<int>(log.size()));
    log.resize(log.find('\0'));
    std::size_t at = 0;
    while (at < log.size()) {
        // A last line without a newline ends at the log's end; at then passes the size and the
        // loop stops.
        const std::size_t end = std::min(log.find('\n', at), log.size());
        const std::string line = log.substr(at, end - at);
        at = end + 1;
        if (line.rfind("data", 0) != 0 && line.rfind("SSND", 0) != 0)
            continue;
        const std::size_t colon = line.find(':');
        const std::size_t should = line.find("(should be ");
        if (colon == std::string::npos || should == std::string::npos)
            continue;
        const long long named = std::atoll(line.c_str() + colon + 1);
        // Skips the 11 characters of "(should be ". In the example above, named is 16000 and held
        // is 7978, so the file is reported as cut short.
        const long long held = std::atoll(line.c_str() + should + 11);
        if (held < named)
            return "is cut short: it holds " + std::to_string(held) + " of the "
                + std::to_string(named) + " bytes of sound its header names";
    }
    return {};
}

SampleImport Refused(std::string reason)
{
    SampleImport result;
    result.error = std::move(reason);
    return result;
}

} // namespace

std::vector<std::uint8_t> ConvertToDac(const std::vector<float>& mono, double rate)
{
    // The rate must be above zero. The 16 extra frames are room beyond the computed length; done
    // tells how many were really filled.
    std::vector<float> resampled(
        static_cast<std::size_t>(std::ceil(static_cast<double>(mono.size()) * kDacRate / rate))
        + 16);
    std::size_t done = 0;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ, 0);
    // soxr returns null on success. A failure gives an empty result, which ImportSample turns into
    // a refusal.
    if (soxr_oneshot(rate, kDacRate, 1, mono.data(), mono.size(), nullptr, resampled.data(),
            resampled.size(), &done, &io, &quality, nullptr)
        != nullptr)
        return {};
    std::vector<std::uint8_t> bytes(done);
    // Silence becomes 128, -1 becomes 1 and 1 becomes 255. Louder peaks, such as 1.1 at 268, are
    // held at 255 instead of wrapping round.
    for (std::size_t i = 0; i < done; ++i)
        bytes[i] = static_cast<std::uint8_t>(
            std::clamp<long>(std::lround(resampled[i] * 127.0f + 128.0f), 0, 255));
    return bytes;
}

SampleImport ImportSample(const std::string& path)
{
    struct stat st { };
    if (stat(path.c_str(), &st) != 0)
        return Refused("cannot be read: no such file");
    if (!S_ISREG(st.st_mode))
        return Refused("is not a sound file (not a plain file)");
    if (static_cast<std::uint64_t>(st.st_size) > kMaxSoundFileBytes)
        return Refused("is too large for a sample (more than 256 MB)");

    SF_INFO info {};
    const std::unique_ptr<SNDFILE, SndFileCloser> file(sf_open(path.c_str(), SFM_READ, &info));
    if (file == nullptr)
        return Refused(
            std::string("is not a sound file this program reads (WAV, FLAC, AIFF, Ogg): ")
            + sf_strerror(nullptr));
    if (const std::string cut = CutShortNote(file.get()); !cut.empty())
        return Refused(cut);
    // Must come before the sample rate is used as a divisor below.
    if (info.channels < 1 || info.samplerate < 1000 || info.samplerate > 768000)
        return Refused("has no usable sound (its channels or sample rate are out of range)");
    if (info.frames <= 0)
        return Refused("holds no sound");
    // Also bounds the buffer allocated next: at 768000 Hz, 60 seconds are 46080000 frames per
    // channel.
    if (static_cast<double>(info.frames) / info.samplerate > kMaxSampleSeconds)
        return Refused("is too long for a sample (more than 60 seconds)");

    const auto frames = static_cast<std::size_t>(info.frames);
    const auto channels = static_cast<std::size_t>(info.channels);
    std::vector<float> interleaved(frames * channels);
    const sf_count_t read = sf_readf_float(file.get(), interleaved.data(), info.frames);
    // Catches a shortfall the log didn't mention. A negative count is shown as 0 in the message.
    if (read < info.frames || sf_error(file.get()) != SF_ERR_NO_ERROR)
        return Refused("is cut short: it holds " + std::to_string(std::max<sf_count_t>(read, 0))
            + " of the " + std::to_string(info.frames) + " frames its header names");
    std::vector<float> mono(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        float sum = 0;
        // The average, unlike a plain sum, keeps the mix within the range of its channels.
        for (std::size_t c = 0; c < channels; ++c)
            sum += interleaved[f * channels + c];
        mono[f] = sum / static_cast<float>(channels);
    }

    SampleImport result;
    result.sample.name = FileStem(path);
    result.sample.data = ConvertToDac(mono, info.samplerate);
    if (result.sample.data.empty())
        return Refused("could not be converted to the DAC's rate");
    result.ok = true;
    return result;
}
