#include "patch_file.h"

#include "patch_fields.h"

#include "output/file_stem.h"
#include "output/output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Quoted(const std::string& path) { return QuotedName(path); }

// The whole of a regular file no larger than the limit; else the reason it cannot be read.
bool ReadSmallFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& reason)
{
    // Non-blocking, so that a FIFO named like a patch cannot hang the caller.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    struct stat info { };
    bool ok = ::fstat(fd, &info) == 0;
    if (!ok)
        reason = std::strerror(errno);
    else if (!S_ISREG(info.st_mode)) {
        reason = "not a regular file";
        ok = false;
    } else if (static_cast<std::uint64_t>(info.st_size) > kMaxPatchFileSize) {
        reason = "too large for a patch file (" + std::to_string(info.st_size) + " bytes)";
        ok = false;
    }
    if (ok) {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                reason = std::strerror(errno);
                ok = false;
                break;
            }
            if (got == 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        bytes.resize(done); // a file that shrank while being read is taken as it was read
    }
    ::close(fd);
    return ok;
}

} // namespace

PatchFileRead ReadPatchBytes(std::span<const std::uint8_t> bytes, const std::string& path)
{
    PatchFileRead result;
    const std::optional<PatchFormat> format = PatchFormatOfPath(path);
    if (!format) {
        result.error = "Cannot read " + Quoted(path)
            + ": not a patch file (the name ends in none of .tfi, .vgi, .dmp, .y12, .opm)";
        return result;
    }
    PatchDecode decode = DecodePatch(bytes, *format);
    if (decode.ok())
        decode.fault = PatchFault(decode.patch);
    if (!decode.ok()) {
        result.error = "Cannot read " + Quoted(path) + ": " + decode.fault;
        return result;
    }
    result.ok = true;
    result.patch = std::move(decode.patch);
    if (result.patch.name.empty())
        result.patch.name = FileStem(path);
    result.notes = std::move(decode.notes);
    return result;
}

PatchFileRead ReadPatchFile(const std::string& path)
{
    if (!PatchFormatOfPath(path))
        return ReadPatchBytes({}, path);
    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (!ReadSmallFile(path, bytes, reason)) {
        PatchFileRead result;
        result.error = "Cannot read " + Quoted(path) + ": " + reason;
        return result;
    }
    return ReadPatchBytes(bytes, path);
}

PatchFileBytes PatchBytesForPath(const FmPatch& patch, const std::string& path)
{
    PatchFileBytes result;
    const std::optional<PatchFormat> format = PatchFormatOfPath(path);
    if (!format || !CanWritePatchFormat(*format)) {
        result.error = "Cannot write " + Quoted(path)
            + ": patches are saved as TFI or DMP (a name ending in .tfi or .dmp)";
        return result;
    }
    const std::string fault = PatchFault(patch);
    if (!fault.empty()) {
        result.error = "Cannot write " + Quoted(path) + ": " + fault;
        return result;
    }
    result.ok = true;
    result.bytes = EncodePatch(patch, *format);
    return result;
}

std::string SavePatchFile(const FmPatch& patch, const std::string& path)
{
    const PatchFileBytes file = PatchBytesForPath(patch, path);
    if (!file.ok)
        return file.error;
    const OutError error = WriteFileAtomically(path, file.bytes);
    return error.failed() ? error.message : std::string();
}
