/*
 * Reads whole files under a size limit and writes files that take their final name only in
 * commit(). An OutputFile goes through open(), any number of write() calls and commit(); m_fd and
 * m_partial record what is still unfinished. Failures in those steps pass through fail(), which
 * keeps the message and calls discard(), and the destructor calls discard() too.
 */
#include "file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string ErrnoText(int code) { return std::strerror(code); }

// The folder part of a path, with its trailing slash, or "" for a bare name.
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

ReadResult ReadWholeFile(const std::string& path, std::size_t maxSize)
{
    ReadResult result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        result.error = ErrnoText(errno);
        return result;
    }
    struct stat info { };
    if (::fstat(fd, &info) != 0) {
        result.error = ErrnoText(errno);
        ::close(fd);
        return result;
    }
    // A directory can be opened read-only without an error, so it has to be turned away here.
    if (S_ISDIR(info.st_mode)) {
        result.error = "is a directory";
        ::close(fd);
        return result;
    }
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            result.error = ErrnoText(errno);
            ::close(fd);
            return result;
        }
        if (got == 0)
            break;
        // The limit is held against the bytes that arrive, not the size fstat() gives, so it also
        // covers a pipe or a file that grows meanwhile. Exactly maxSize bytes still pass.
        if (result.bytes.size() + static_cast<std::size_t>(got) > maxSize) {
            result.error = "longer than " + std::to_string(maxSize) + " bytes: not music data";
            result.bytes.clear();
            ::close(fd);
            return result;
        }
        result.bytes.insert(result.bytes.end(), buffer, buffer + got);
    }
    ::close(fd);
    result.ok = true;
    return result;
}

OutputFile::OutputFile(std::string path)
    : m_path(std::move(path))
    , m_target(m_path)
{
}

OutputFile::~OutputFile() { discard(); }

// Returns false so that callers can write "return fail(...)". The error text is already built when
// discard() runs, so its close and unlink calls cannot disturb the errno being reported.
bool OutputFile::fail(const std::string& what)
{
    m_error = what;
    discard();
    return false;
}

bool OutputFile::open()
{
    struct stat info { };
    if (::stat(m_path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return fail("is a directory");
        if (!S_ISREG(info.st_mode)) {
            // A device or a pipe (/dev/null, /dev/stdout) is written in place: nothing can be
            // renamed over it, and nothing there can pass for a finished file either.
            const int fd = ::open(m_path.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd < 0)
                return fail(ErrnoText(errno));
            m_fd = fd;
            return true;
        }
        // Through a symbolic link the file it names is replaced; the link stays.
        if (char* real = ::realpath(m_path.c_str(), nullptr)) {
            m_target = real;
            std::free(real);
        }
    }
    // The partial file goes into the target's own folder because rename() cannot cross file
    // systems. A path such as "out/" leaves an empty base name and is refused.
    const std::size_t slash = m_target.rfind('/');
    const std::string base = slash == std::string::npos ? m_target : m_target.substr(slash + 1);
    if (base.empty())
        return fail("names a folder, not a file");
    // For "out/song.vgm" and process 1234 the first candidate is "out/.song.vgm.partial-1234-0".
    // O_EXCL makes open() fail with EEXIST on a name already taken, and only that error moves on
    // to the next number.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = FolderOf(m_target) + "." + base + ".partial-"
            + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        // 0666 under the umask, as any new file of the user's would be.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            m_fd = fd;
            m_partial = std::move(candidate);
            return true;
        }
        if (errno != EEXIST)
            return fail(ErrnoText(errno));
    }
    return fail("cannot find a free name for the partial file");
}

bool OutputFile::write(const std::uint8_t* data, std::size_t size)
{
    // After a failure m_fd is -1, so a later call lands here and reports the first error again
    // instead of replacing it.
    if (m_fd < 0)
        return fail(m_error.empty() ? "not open" : m_error);
    // write() may take fewer bytes than offered, so the loop carries on from where it stopped.
    while (size > 0) {
        const ssize_t put = ::write(m_fd, data, size);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return fail(ErrnoText(errno));
        }
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

bool OutputFile::commit()
{
    if (m_fd < 0)
        return fail(m_error.empty() ? "not open" : m_error);
    // EINVAL is let through because pipes and some devices do not support fsync(). Syncing before
    // the rename keeps the final name from pointing at data that never reached the disk.
    if (::fsync(m_fd) != 0 && errno != EINVAL)
        return fail(ErrnoText(errno));
    const int fd = m_fd;
    // Given up before close(), so that discard() does not close the same descriptor a second time
    // if close() reports an error.
    m_fd = -1;
    if (::close(fd) != 0)
        return fail(ErrnoText(errno));
    // With a device or pipe m_partial is empty and there is nothing to rename. If the rename
    // fails, m_partial is still set and fail() removes the file.
    if (!m_partial.empty() && ::rename(m_partial.c_str(), m_target.c_str()) != 0)
        return fail(ErrnoText(errno));
    // Once this is empty, the destructor's discard() leaves the finished file alone.
    m_partial.clear();
    return true;
}

// Each half resets its own field, so repeated calls do nothing more.
void OutputFile::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_partial.empty()) {
        ::unlink(m_partial.c_str());
        m_partial.clear();
    }
}
