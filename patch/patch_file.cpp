/*
 * Reads patches from disk and saves them, turning each failure into one message that names the
 * file. A read goes from the extension to the raw bytes, then to a decoder, and ends in Finished,
 * which checks the ranges and fills in a missing name. For a bank, the caller's choice is first
 * resolved to an index. Saving runs the other way: format and fields are checked and the bytes
 * built in memory before the output module is asked to write. Results carry an ok flag or an error
 * text; nothing here throws on its own account.
 */
#include "patch_file.h"

#include "patch_fields.h"

#include "output/file_stem.h"
#include "output/output_file.h"

#include <cctype>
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
    // The checks use the open descriptor, not the path, so they describe the very file that is
    // read below even if the path is replaced meanwhile.
    struct stat info { };
    bool ok = ::fstat(fd, &info) == 0;
    if (!ok)
        reason = std::strerror(errno);
    else if (!S_ISREG(info.st_mode)) {
        reason = "not a regular file";
        // The limit itself is allowed: 1048576 bytes pass, 1048577 do not.
        ok = false;
    } else if (static_cast<std::uint64_t>(info.st_size) > kMaxPatchFileSize) {
        reason = "too large for a patch file (" + std::to_string(info.st_size) + " bytes)";
        ok = false;
    }
    if (ok) {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        // read may return fewer bytes than asked for, so the loop continues from `done` until the
        // size seen by fstat is reached. Bytes appended to the file after that are not read.
        while (done < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
            // A signal interrupted the call before any data arrived; nothing is lost by trying
            // again.
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                reason = std::strerror(errno);
                ok = false;
                break;
            }
            // The file ended before its stated size. Without this exit the loop would never
            // finish, as `done` would stop growing.
            if (got == 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        bytes.resize(done); // a file that shrank while being read is taken as it was read
    }
    ::close(fd);
    return ok;
}

// "007" and "7" are the same number, of any length.
std::string_view WithoutLeadingZeros(std::string_view digits)
{
    // The last digit always stays, so "000" becomes "0" and still matches a patch numbered 0.
    while (digits.size() > 1 && digits.front() == '0')
        digits.remove_prefix(1);
    return digits;
}

bool SameLetters(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i]))
            != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The place in the bank of the patch `choice` names, or the fault.
std::optional<std::size_t> ChosenIndex(
    std::span<const std::uint8_t> bytes, const PatchChoice& choice, std::string& fault)
{
    // An index takes precedence over the text and is passed on without being compared with the
    // size of the bank; that is left to DecodeOpm.
    if (choice.index)
        return choice.index;
    // With no choice the bank isn't listed at all; the first patch is taken, and a bank without
    // one is for the decoder to report.
    if (choice.text.empty())
        return 0;
    const std::vector<OpmBankEntry> entries = OpmBankEntries(bytes);
    if (entries.empty()) {
        fault = "no patch in it (no line starting with \"@:\")";
        return std::nullopt;
    }
    const std::string& wanted = choice.text;
    // Text made of digits alone is matched against numbers only, so a patch whose name is "808" is
    // not found by that name.
    const bool byNumber = wanted.find_first_not_of("0123456789") == std::string::npos;
    // The first match in file order wins when numbers or names repeat. The choice "3" finds an
    // entry written "@:003", and entries without a number are passed over.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const OpmBankEntry& e = entries[i];
        if (byNumber
                ? !e.number.empty() && WithoutLeadingZeros(e.number) == WithoutLeadingZeros(wanted)
                : SameLetters(e.name, wanted))
            return i;
    }
    fault
        = byNumber ? "it holds no patch @:" + wanted : "it holds no patch named \"" + wanted + "\"";
    // front and back are valid here because an empty list has already returned above.
    fault += " (its " + std::to_string(entries.size())
        + " patches run from @:" + entries.front().number + " " + entries.front().name
        + " to @:" + entries.back().number + " " + entries.back().name + ")";
    return std::nullopt;
}

// The read patch, checked and named after the file when it has no name; or why not.
PatchFileRead Finished(PatchDecode decode, const std::string& path);

// Keeps the bare fault beside the full message, so a caller that already shows the file name need
// not print it twice.
PatchFileRead Refused(const std::string& path, const std::string& fault)
{
    PatchFileRead result;
    result.fault = fault;
    result.error = "Cannot read " + Quoted(path) + ": " + fault;
    return result;
}

} // namespace

PatchFileRead ReadPatchBytes(
    std::span<const std::uint8_t> bytes, const std::string& path, const PatchChoice& choice)
{
    const std::optional<PatchFormat> format = PatchFormatOfPath(path);
    if (!format)
        return Refused(path,
            "not a patch file (the name ends in none of " + PatchExtensionList(".", ", ") + ")");
    // This tests whether an index is present, not its value, so index 0 also counts as a choice
    // and is refused for the other formats.
    const bool chosen = !choice.text.empty() || choice.index;
    if (chosen && *format != PatchFormat::Opm)
        return Refused(path, "only an OPM bank holds more than one patch to choose from");
    PatchDecode decode;
    if (*format == PatchFormat::Opm) {
        // `decode.fault` serves only to receive the reason here; on success the whole of `decode`
        // is replaced by the decoder's result.
        const std::optional<std::size_t> index = ChosenIndex(bytes, choice, decode.fault);
        if (!index)
            return Refused(path, decode.fault);
        decode = DecodeOpm(bytes, *index);
    } else {
        decode = DecodePatch(bytes, *format);
    }
    return Finished(std::move(decode), path);
}

// The extension is not looked at, so the file is decoded as an earlier DMP whatever its name.
PatchFileRead ReadEarlierDmpFile(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (!ReadSmallFile(path, bytes, reason))
        return Refused(path, reason);
    return Finished(DecodeEarlierDmp(bytes), path);
}

namespace {

PatchFileRead Finished(PatchDecode decode, const std::string& path)
{
    // The range check runs only on a patch that decoded, and stores its finding in the same fault
    // field, so that one test below refuses both kinds of failure.
    if (decode.ok())
        decode.fault = PatchFault(decode.patch);
    if (!decode.ok())
        return Refused(path, decode.fault);
    PatchFileRead result;
    result.ok = true;
    result.patch = std::move(decode.patch);
    // A name from the file is kept; only an empty one is replaced by the file's stem.
    if (result.patch.name.empty())
        result.patch.name = FileStem(path);
    result.notes = std::move(decode.notes);
    result.warnings = std::move(decode.warnings);
    return result;
}

} // namespace

PatchFileRead ReadPatchFile(const std::string& path, const PatchChoice& choice)
{
    // An unknown extension is refused without opening the file. The empty bytes are never decoded,
    // since ReadPatchBytes makes the same test first and returns its message.
    if (!PatchFormatOfPath(path))
        return ReadPatchBytes({}, path, choice);
    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (!ReadSmallFile(path, bytes, reason))
        return Refused(path, reason);
    return ReadPatchBytes(bytes, path, choice);
}

PatchFileName SplitPatchChoice(const std::string& argument)
{
    std::string lower;
    for (const char c : argument)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Lowering works byte for byte, so a position found in `lower` is valid in `argument`, whose
    // original case is kept in the result.
    const std::size_t at = lower.rfind(".opm:");
    // A later slash means the ".opm:" is part of a directory name, as in "a.opm:b/c.tfi", which
    // stays whole.
    if (at == std::string::npos || argument.find('/', at) != std::string::npos)
        return { argument, {} };
    // In "bank.opm:3" the match is at 4, so the path is the first 8 characters and the choice
    // starts at 9, after the colon. "bank.opm:" gives an empty choice, which means the first
    // patch.
    return { argument.substr(0, at + 4), argument.substr(at + 5) };
}

// The extension is not checked, and a readable file without any patches still succeeds, with an
// empty list; callers must handle that case.
PatchBankRead ReadPatchBank(const std::string& path)
{
    PatchBankRead result;
    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (!ReadSmallFile(path, bytes, reason)) {
        result.error = "Cannot read " + Quoted(path) + ": " + reason;
        return result;
    }
    result.entries = OpmBankEntries(bytes);
    result.ok = true;
    return result;
}

PatchFileBytes PatchBytesForPath(const FmPatch& patch, const std::string& path)
{
    PatchFileBytes result;
    const std::optional<PatchFormat> format = PatchFormatOfPath(path);
    // The order matters: `format` may be dereferenced only once it is known to hold a value.
    if (!format || !CanWritePatchFormat(*format)) {
        result.error = "Cannot write " + Quoted(path)
            + ": patches are saved as TFI or DMP (a name ending in .tfi or .dmp)";
        return result;
    }
    // EncodePatch expects a patch that passes this check, so it has to come before the encoding.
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
    // A refused patch returns here before the output module is called, so an existing file at
    // `path` is left as it was.
    const PatchFileBytes file = PatchBytesForPath(patch, path);
    if (!file.ok)
        return file.error;
    const OutError error = WriteFileAtomically(path, file.bytes);
    return error.failed() ? error.message : std::string();
}
