#include "output_file.h"

#include "remove_on_signal.h"
#include "utf8_text.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bytes gathered before one system write.
constexpr std::size_t kBufferSize = 64 * 1024;
// Links followed before giving up, as the system does (ELOOP).
constexpr int kMaxLinks = 40;
constexpr const char* kTempSuffix = ".tmp-XXXXXX";

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a chain of symbolic links at `path` ends in, existing or not; 0 or an errno value.
int FollowLinks(const std::string& path, std::string& target)
{
    target = path;
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        struct stat info { };
        if (::lstat(target.c_str(), &info) != 0)
            return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(info.st_mode))
            return 0;
        std::string next(PATH_MAX, '\0');
        const ssize_t length = ::readlink(target.c_str(), next.data(), next.size());
        if (length < 0)
            return errno;
        if (static_cast<std::size_t>(length) >= next.size())
            return ENAMETOOLONG;
        next.resize(static_cast<std::size_t>(length));
        if (next.empty())
            return ENOENT;
        target = next[0] == '/' ? next : FolderOf(target) + "/" + next;
    }
    return ELOOP;
}

// ".<base>.tmp-XXXXXX" within NAME_MAX bytes: a long base is cut, never inside a UTF-8 character.
std::string TemporaryPattern(const std::string& target)
{
    std::string base = BaseOf(target);
    const std::size_t room = NAME_MAX - 1 - std::char_traits<char>::length(kTempSuffix);
    base.resize(Utf8Prefix(base, room).size());
    const auto slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    return folder + "." + base + kTempSuffix;
}

// Whether the user may not write the file: for root, whom the system lets write anything, a
// file without any write permission counts as read-only too, as it does for editors.
bool IsReadOnly(const std::string& path, const struct stat& info)
{
    if (::geteuid() == 0)
        return (info.st_mode & 0222) == 0;
    return ::access(path.c_str(), W_OK) != 0 && errno == EACCES;
}

// Removes the temporary files of earlier writes of the same target that no program holds any
// more (a write killed with SIGKILL leaves its file behind): each writer holds a lock on its own.
void RemoveAbandonedTemporaries(const std::string& pattern)
{
    const std::string folder = FolderOf(pattern);
    const std::string prefix = BaseOf(pattern).substr(0, BaseOf(pattern).size() - 6);
    DIR* listing = ::opendir(folder.c_str());
    if (!listing)
        return;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string path = folder + "/" + name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info { };
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.c_str());
        ::close(fd);
    }
    ::closedir(listing);
}

void SyncFolder(const std::string& path)
{
    // Makes the new name itself durable; the file's bytes are already safe, so a folder that
    // cannot be synced is not a failed write.
    const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

} // namespace

OutputFile::OutputFile(std::string path)
    : m_path(std::move(path))
{
}

OutputFile::~OutputFile() { doDiscard(); }

bool OutputFile::open()
{
    if (m_fd >= 0 || failed()) {
        fail("create", m_path, EBADF);
        return false;
    }
    std::string target;
    if (const int code = FollowLinks(m_path, target); code != 0) {
        fail("create", m_path, code);
        return false;
    }
    m_target = target;
    struct stat info { };
    if (::stat(target.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            fail("create", m_path, EISDIR);
            return false;
        }
        if (!S_ISREG(info.st_mode))
            return openInPlace(target);
        if (IsReadOnly(target, info)) {
            fail("replace", m_path, EACCES,
                "it is read-only (make it writable to replace it, e.g. chmod u+w)");
            return false;
        }
        m_replaced = info;
        m_replacing = true;
    }
    if (BaseOf(target).empty()) {
        fail("create", m_path, EISDIR);
        return false;
    }
    RemoveAbandonedTemporaries(TemporaryPattern(target));
    return openTemporary(target);
}

bool OutputFile::openInPlace(const std::string& target)
{
    // Without waiting: a pipe that no program reads would otherwise hold the writer for good.
    const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENXIO)
            fail("write", m_path, ENXIO, "it is a pipe that no program reads");
        else
            fail("create", m_path, errno);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_fd = fd;
    m_ownsFd = true;
    m_inPlace = true;
    m_buffer.reserve(kBufferSize);
    return true;
}

bool OutputFile::openTemporary(const std::string& target)
{
    const std::string pattern = TemporaryPattern(target);
    constexpr char kNameCharacters[]
        = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = pattern;
        for (std::size_t i = name.size() - 6; i < name.size(); ++i)
            name[i] = kNameCharacters[::arc4random_uniform(sizeof kNameCharacters - 1)];
        // Named before it exists, so that a signal can never leave it behind unnoticed.
        NoteTemporaryFile(name.c_str());
        // 0666 under the umask, as any new file of the user's would be; a file that replaces
        // another starts private and takes the old one's mode below.
        const int fd = ::open(
            name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, m_replacing ? 0600 : 0666);
        if (fd >= 0) {
            // Held while this program writes it, so that no other save takes it for abandoned;
            // one that took and removed it in the instant before is seen, and a new name tried.
            struct stat own { };
            if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &own) != 0 || own.st_nlink == 0) {
                ::close(fd);
                NoteTemporaryFile("");
                continue;
            }
            if (m_replacing) {
                // The group only where the user may give it; the mode always.
                [[maybe_unused]] const int grouped
                    = ::fchown(fd, static_cast<uid_t>(-1), m_replaced.st_gid);
                ::fchmod(fd, m_replaced.st_mode & 0777);
            }
            m_fd = fd;
            m_ownsFd = true;
            m_tempPath = std::move(name);
            m_buffer.reserve(kBufferSize);
            return true;
        }
        const int code = errno;
        NoteTemporaryFile("");
        if (code == ENOENT && m_replacing) {
            // The file is there but its folder makes no files (a kernel status file, say).
            fail("replace", m_path, ENOENT, "its folder takes no new file to replace it with");
            return false;
        }
        if (code != EEXIST) {
            fail("create", m_path, code);
            return false;
        }
    }
    fail("create", m_path, EEXIST);
    return false;
}

void OutputFile::openDescriptor(int fd)
{
    m_fd = fd;
    m_ownsFd = false;
    m_inPlace = true;
    m_buffer.reserve(kBufferSize);
}

bool OutputFile::doWrite(std::span<const std::uint8_t> bytes)
{
    if (m_fd < 0) {
        fail("write", m_path, EBADF);
        return false;
    }
    m_buffer.insert(m_buffer.end(), bytes.begin(), bytes.end());
    return m_buffer.size() < kBufferSize || flushBuffer();
}

bool OutputFile::flushBuffer()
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

bool OutputFile::doCommit()
{
    if (m_fd < 0) {
        fail("write", m_path, EBADF);
        return false;
    }
    if (!flushBuffer())
        return false;
    // A file system that cannot sync (EINVAL) has still taken every byte; a device or a pipe
    // has nothing to sync.
    if (!m_inPlace && ::fsync(m_fd) != 0 && errno != EINVAL) {
        fail("write", m_path, errno);
        return false;
    }
    const int fd = m_fd;
    m_fd = -1;
    // Some file systems report a full disk only when the file is closed.
    if (m_ownsFd && ::close(fd) != 0) {
        fail("write", m_path, errno);
        return false;
    }
    if (m_inPlace)
        return true;
    if (::rename(m_tempPath.c_str(), m_target.c_str()) != 0) {
        fail("create", m_path, errno);
        return false;
    }
    m_tempPath.clear();
    NoteTemporaryFile("");
    SyncFolder(m_target);
    return true;
}

void OutputFile::doDiscard()
{
    if (m_fd >= 0 && m_ownsFd)
        ::close(m_fd);
    m_fd = -1;
    if (!m_tempPath.empty()) {
        ::unlink(m_tempPath.c_str());
        m_tempPath.clear();
        NoteTemporaryFile("");
    }
    m_buffer.clear();
}

OutError WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes)
{
    OutputFile file(path);
    if (file.open() && file.write(bytes))
        file.commit();
    return file.error();
}

namespace {

ReadResult ReadFile(const std::string& path, std::size_t maxSize, bool regularOnly)
{
    ReadResult result;
    const auto fail = [&](int code) {
        result.error = OutError::Make("read", path, code);
        result.bytes.clear();
        return result;
    };
    // Without waiting for a writer when only a regular file will do.
    const int fd
        = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | (regularOnly ? O_NONBLOCK : 0));
    if (fd < 0)
        return fail(errno);
    struct stat info { };
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        const int code = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(fd);
        return fail(code);
    }
    if (regularOnly && !S_ISREG(info.st_mode)) {
        ::close(fd);
        result.error
            = OutError::Make("read", path, EINVAL, "it is not a regular file (a pipe or a device)");
        return result;
    }
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int code = errno;
            ::close(fd);
            return fail(code);
        }
        if (got == 0)
            break;
        if (result.bytes.size() + static_cast<std::size_t>(got) > maxSize) {
            ::close(fd);
            fail(EFBIG);
            result.error.reason = "longer than " + std::to_string(maxSize) + " bytes";
            result.error.message = "Cannot read " + QuotedName(path) + ": " + result.error.reason;
            return result;
        }
        result.bytes.insert(result.bytes.end(), buffer, buffer + got);
    }
    ::close(fd);
    result.ok = true;
    return result;
}

} // namespace

ReadResult ReadWholeFile(const std::string& path, std::size_t maxSize)
{
    return ReadFile(path, maxSize, false);
}

ReadResult ReadRegularFile(const std::string& path, std::size_t maxSize)
{
    return ReadFile(path, maxSize, true);
}
