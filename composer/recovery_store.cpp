/*
 * Keeps a recovery copy of the song being edited and finds the copies of sessions that ended
 * without close(). A session's lock, copy and origin files share its id, and a held flock on the
 * lock file marks the session as alive; the system drops it when the process ends, however that
 * happens. open() takes the session's own lock and comes before any copy is written.
 * claimOrphans() takes the locks of dead sessions and holds them until discard(), release() or
 * setAside() settles each one, or the store is destroyed.
 */
#include "recovery_store.h"

#include "output/output_file.h"
#include "songfile/song_file.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kLock = ".lock";
constexpr const char* kCopy = kSongFileExtension;
constexpr const char* kOrigin = ".origin";
constexpr std::chrono::seconds kStaleLock { 60 };

// Unique even when a crashed program's process number comes round again.
std::string NewSessionId()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::random_device random;
    return "session-" + std::to_string(::getpid()) + "-"
        + std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(now).count()) + "-"
        + std::to_string(random() % 100000);
}

// Opens (creating) a lock file and takes its lock without waiting; -1 when another holds it.
int TakeLock(const std::string& path)
{
    // O_CLOEXEC matters for the lock: a program started from this one would otherwise inherit the
    // descriptor and could keep the lock held after this one ended.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    // The lock belongs to this opening of the file, so a second try fails even within the same
    // process.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string ReadText(const std::string& path)
{
    // A failed read and an empty file look the same to the caller; a missing origin file thus
    // reads as no origin.
    const ReadResult read = ReadRegularFile(path, kMaxSongFileSize);
    return read.ok ? std::string(read.bytes.begin(), read.bytes.end()) : std::string();
}

std::span<const std::uint8_t> BytesOf(const std::string& text)
{
    // Only a view: the text must outlive the span.
    return { reinterpret_cast<const std::uint8_t*>(text.data()), text.size() };
}

} // namespace

std::string RecoveryFolder()
{
    // Named for the program, whatever its executable's file is called.
    constexpr const char* kBelowData = "/tarnvel-ombrix-tracker/recovery";
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/')
        return data + std::string(kBelowData);
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return home + std::string("/.local/share") + kBelowData;
    // Empty when neither variable holds an absolute path, so there is no folder to use.
    return {};
}

RecoveryStore::RecoveryStore(std::string folder)
    : m_folder(std::move(folder))
    , m_id(NewSessionId())
{
}

RecoveryStore::~RecoveryStore()
{
    // Closing frees the locks but deletes nothing, so unsettled orphans, and this session's copy
    // if close() was not called, can be claimed later.
    for (const auto& [id, fd] : m_claimed)
        ::close(fd);
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

std::string RecoveryStore::path(const std::string& id, const char* extension) const
{
    return m_folder + "/" + id + extension;
}

OutError RecoveryStore::open()
{
    std::error_code error;
    fs::create_directories(m_folder, error);
    if (error)
        return OutError::Make("create the folder", m_folder, error.value());
    m_lockFd = TakeLock(path(m_id, kLock));
    if (m_lockFd < 0)
        return OutError::Make("lock", path(m_id, kLock), errno);
    return {};
}

OutError RecoveryStore::writeCopy(const std::string& songText, const std::string& origin)
{
    // The origin goes before the copy, and a failure here returns with the previous copy
    // untouched. An origin written earlier is deleted once the song has none, or a recovered copy
    // would name the wrong file.
    if (!origin.empty() || m_hasOrigin) {
        if (origin.empty()) {
            ::unlink(path(m_id, kOrigin).c_str());
        } else if (const OutError e = WriteFileAtomically(path(m_id, kOrigin), BytesOf(origin));
                   e.failed()) {
            return e;
        }
        m_hasOrigin = !origin.empty();
    }
    return WriteFileAtomically(copyPath(), BytesOf(songText));
}

// The lock stays held, so writeCopy() can follow at any time.
void RecoveryStore::removeCopy()
{
    ::unlink(copyPath().c_str());
    ::unlink(path(m_id, kOrigin).c_str());
    m_hasOrigin = false;
}

void RecoveryStore::close()
{
    // The copy goes while the lock is still held, so no other program can claim it halfway.
    removeCopy();
    if (m_lockFd >= 0) {
        ::unlink(path(m_id, kLock).c_str());
        ::close(m_lockFd);
        m_lockFd = -1;
    }
}

std::vector<RecoveryStore::Orphan> RecoveryStore::claimOrphans()
{
    std::vector<Orphan> orphans;
    std::error_code error;
    // A folder that cannot be opened gives an empty range, and so no orphans.
    for (const fs::directory_entry& entry : fs::directory_iterator(m_folder, error)) {
        const fs::path file = entry.path();
        // A lock left without a copy (a program killed before its first change) is cleared;
        // not a fresh one, whose program may be about to take it.
        if (file.extension() == kLock && file.stem().string() != m_id
            && !fs::exists(path(file.stem().string(), kCopy), error)
            && entry.last_write_time(error) < fs::file_time_type::clock::now() - kStaleLock) {
            // An old lock can still belong to a running program that has no copy; taking it then
            // fails and the file stays.
            if (const int fd = TakeLock(file.string()); fd >= 0) {
                ::unlink(file.c_str());
                ::close(fd);
            }
            continue;
        }
        if (file.extension() != kCopy || !entry.is_regular_file(error))
            continue;
        const std::string id = file.stem().string();
        if (id == m_id)
            continue;
        // Locked before reading, so its program cannot be writing meanwhile. A lock file that has
        // gone missing is created again here, and the copy is still found.
        const int fd = TakeLock(path(id, kLock));
        if (fd < 0)
            continue; // its program still runs, or another program is taking it now
        Orphan orphan;
        orphan.id = id;
        orphan.song = ReadText(path(id, kCopy));
        orphan.origin = ReadText(path(id, kOrigin));
        struct stat st { };
        if (::stat(path(id, kCopy).c_str(), &st) == 0)
            orphan.modified = st.st_mtime;
        // The open descriptor is the claim: while it is kept, other programs and a second call
        // here pass this orphan by.
        m_claimed.emplace_back(id, fd);
        orphans.push_back(std::move(orphan));
    }
    return orphans;
}

void RecoveryStore::unlock(const std::string& id)
{
    for (auto it = m_claimed.begin(); it != m_claimed.end(); ++it)
        if (it->first == id) {
            ::close(it->second);
            m_claimed.erase(it);
            return;
        }
}

void RecoveryStore::discard(const Orphan& orphan)
{
    ::unlink(path(orphan.id, kCopy).c_str());
    ::unlink(path(orphan.id, kOrigin).c_str());
    ::unlink(path(orphan.id, kLock).c_str());
    // Unlocked last, so that nobody claims an orphan whose files are half deleted.
    unlock(orphan.id);
}

void RecoveryStore::release(const Orphan& orphan) { unlock(orphan.id); }

std::string RecoveryStore::setAside(const Orphan& orphan)
{
    const std::string kept = m_folder + "/unreadable-" + orphan.id + ".txt";
    const std::string text
        = (orphan.origin.empty() ? std::string() : "# from " + orphan.origin + "\n") + orphan.song;
    // Written whole before the copy goes, so that it is never lost between the two.
    if (WriteFileAtomically(kept, BytesOf(text)).failed()) {
        // The copy stays in place to be claimed again, and its own path is returned, so the caller
        // can name where the text is either way.
        release(orphan);
        return path(orphan.id, kCopy);
    }
    discard(orphan);
    return kept;
}
