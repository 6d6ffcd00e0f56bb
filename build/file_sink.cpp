#include "file_sink.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bytes gathered before one system write; the largest song's file is about 90 KB.
constexpr std::size_t kBufferSize = 64 * 1024;

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The temporary file gets the mode a plainly created file would get, not mkstemp's 0600.
mode_t createMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

FileSink::FileSink(std::string path)
    : m_path(std::move(path))
{
    if (::unlink(m_path.c_str()) != 0 && errno != ENOENT) {
        fail("delete", m_path, errno);
        return;
    }
    std::string pattern = m_path + ".tmp-XXXXXX";
    m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (m_fd < 0) {
        fail("create", m_path, errno);
        return;
    }
    m_tempPath = pattern;
    if (::fchmod(m_fd, createMode()) != 0) {
        fail("create", m_path, errno);
        doDiscard();
        return;
    }
    m_buffer.reserve(kBufferSize);
}

FileSink::~FileSink() { doDiscard(); }

bool FileSink::doWrite(std::span<const std::uint8_t> bytes)
{
    if (m_fd < 0) {
        fail("write", m_path, EBADF);
        return false;
    }
    m_buffer.insert(m_buffer.end(), bytes.begin(), bytes.end());
    return m_buffer.size() < kBufferSize || flushBuffer();
}

bool FileSink::flushBuffer()
{
    const std::uint8_t* data = m_buffer.data();
    std::size_t left = m_buffer.size();
    while (left > 0) {
        const ssize_t written = ::write(m_fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail("write", m_path, errno);
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    m_buffer.clear();
    return true;
}

bool FileSink::closeFile()
{
    const int fd = m_fd;
    m_fd = -1;
    // Some file systems report a full disk only when the file is closed.
    if (::close(fd) != 0) {
        fail("write", m_path, errno);
        return false;
    }
    return true;
}

bool FileSink::doCommit()
{
    if (m_fd < 0) {
        fail("write", m_path, EBADF);
        return false;
    }
    if (!flushBuffer())
        return false;
    // A file system that cannot sync (EINVAL) has still taken every byte.
    if (::fsync(m_fd) != 0 && errno != EINVAL) {
        fail("write", m_path, errno);
        return false;
    }
    if (!closeFile())
        return false;
    if (::rename(m_tempPath.c_str(), m_path.c_str()) != 0) {
        fail("create", m_path, errno);
        return false;
    }
    m_tempPath.clear();
    // Makes the new name itself durable; the file's bytes are already safe, so a folder that
    // cannot be synced is not a failed build.
    const int folder = ::open(folderOf(m_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

void FileSink::doDiscard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempPath.empty()) {
        ::unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
    m_buffer.clear();
}
