/*
 * Follows one file name through inotify, surviving the loss of its folder. The constructor splits
 * the path and watches the folder; changes() then drains the waiting events and moves between two
 * states: watching the folder, or, once that is gone, watching the parent until a folder of the
 * same name returns. m_folderWatch is -1 exactly while the folder is not watched, and both states
 * use the one descriptor, so a caller can keep polling the same fd().
 */
#include "file_watch.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// There is no IN_CREATE: a file just created may still be half written, so it counts only when
// closed after writing or renamed into place. The two SELF events concern the folder itself.
constexpr std::uint32_t kFileEvents = IN_MOVED_TO | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF;

// The absolute form is needed to find the folder above: a path such as "." does not show its
// parent. When realpath fails the folder is kept as given.
std::string AbsoluteFolder(const std::string& folder)
{
    char resolved[PATH_MAX];
    return ::realpath(folder.c_str(), resolved) ? std::string(resolved) : folder;
}

bool Exists(const std::string& path)
{
    struct stat info { };
    return ::stat(path.c_str(), &info) == 0;
}

} // namespace

FileWatch::FileWatch(const std::string& path)
{
    // For "/music/out/a.bin" this gives folder "/music/out", name "a.bin", parent "/music" and
    // folder name "out". A folder directly under the root, such as "/music", has its slash at 0
    // and gets the parent "/".
    const std::size_t slash = path.rfind('/');
    m_folder = AbsoluteFolder(slash == std::string::npos ? "." : path.substr(0, slash + 1));
    m_name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t up = m_folder.rfind('/');
    m_parent = up == 0 || up == std::string::npos ? "/" : m_folder.substr(0, up);
    m_folderName = up == std::string::npos ? m_folder : m_folder.substr(up + 1);
    // Non-blocking, because changes() reads until nothing is left and would otherwise hang on the
    // last read.
    m_fd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (m_fd < 0) {
        m_error = std::strerror(errno);
    } else if (!watchFolder()) {
        // The message is taken before close, which may change errno.
        m_error = std::strerror(errno);
        ::close(m_fd);
        m_fd = -1;
    }
}

FileWatch::~FileWatch()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool FileWatch::watchFolder()
{
    m_folderWatch = ::inotify_add_watch(m_fd, m_folder.c_str(), kFileEvents);
    return m_folderWatch >= 0;
}

FileWatch::Changes FileWatch::changes()
{
    Changes changes;
    // Aligned because the bytes are read in place as inotify_event structures.
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Events vary in length: a fixed header followed by `len` bytes of name, which may be
            // 0.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            const bool named = event->len > 0;
            if (event->wd == m_folderWatch && m_folderWatch >= 0) {
                if (named && m_name == event->name)
                    changes.file = true;
                if ((event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) != 0) {
                    ::inotify_rm_watch(m_fd, m_folderWatch);
                    // A renamed folder would keep its watch under its new name, so the watch is
                    // removed. Setting -1 also keeps later events of the old watch from matching.
                    m_folderWatch = -1;
                    changes.folderGone = true;
                    m_parentWatch
                        = ::inotify_add_watch(m_fd, m_parent.c_str(), IN_CREATE | IN_MOVED_TO);
                }
            } else if (event->wd == m_parentWatch && named && m_folderName == event->name) {
                changes.folderBack = true;
            }
        }
    }
    // The folder may be back before the folder above was watched: look, as well as listen.
    if (m_folderWatch < 0 && (changes.folderBack || Exists(m_folder)) && watchFolder()) {
        // Once the folder is watched again the parent's events are no longer needed.
        if (m_parentWatch >= 0)
            ::inotify_rm_watch(m_fd, m_parentWatch);
        m_parentWatch = -1;
        changes.folderBack = true;
        // The file may have arrived before the new watch existed, and no event would tell of it,
        // so its presence is looked up.
        changes.file = Exists(m_folder + "/" + m_name);
    } else if (m_folderWatch < 0) {
        // The name was seen but the folder could not be watched, so it is not reported as back;
        // the next call tries again if it exists.
        changes.folderBack = false;
    }
    return changes;
}
