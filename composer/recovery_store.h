#pragma once

#include "output/byte_sink.h"
#include "songfile/song_file.h"

#include <memory>
#include <string>
#include <vector>

// The recovery copies of unsaved songs, in one folder. Each running program has its own copy,
// named by a session id, and holds a lock (flock) on the session's lock file while it runs; a
// copy whose lock nobody holds was left by a program that crashed or was killed. Claiming such
// a copy takes its lock, so two programs starting at once never both take it.
//
//   <id>.lock     held by the running program
//   <id>.ombrix   the song as a song file, written atomically
//   <id>.origin   the song file's path, when the song had one
// The folder of the recovery copies: "tarnvel-ombrix-tracker/recovery" in the user's data folder
// (XDG_DATA_HOME when it is an absolute path, else ~/.local/share); "" when neither names one,
// and then no copy is kept.
std::string RecoveryFolder();

class RecoveryStore {
public:
    struct Orphan {
        std::string id;
        std::string song; // the song file's text
        std::string origin; // the song file it came from, or empty
        long long modified = 0; // seconds since the epoch of the copy's last write
    };

    explicit RecoveryStore(std::string folder);
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    // Creates the folder and takes this program's session lock; the failure, if any.
    OutError open();
    const std::string& folder() const { return m_folder; }
    const std::string& sessionId() const { return m_id; }
    std::string copyPath() const { return m_folder + "/" + m_id + kSongFileExtension; }

    // Writes this session's copy (and where the song came from); the old copy stays whole when
    // writing fails.
    OutError writeCopy(const std::string& songText, const std::string& origin);
    // Removes this session's copy: the song is saved, or the program closes cleanly.
    void removeCopy();
    // Removes the copy and the lock: called on a clean close.
    void close();

    // The copies of sessions that ended without a clean close, each now locked by this program
    // until it is discarded or released.
    std::vector<Orphan> claimOrphans();
    // Removes a claimed copy for good (restored or discarded).
    void discard(const Orphan& orphan);
    // Gives a claimed copy back, to be offered again at a later start.
    void release(const Orphan& orphan);
    // Moves a claimed copy that does not read out of the way, as "unreadable-<id>.txt" in the
    // folder (the song file's path, if any, on its first line), and frees its lock; its path.
    std::string setAside(const Orphan& orphan);

private:
    std::string path(const std::string& id, const char* extension) const;
    void unlock(const std::string& id);

    std::string m_folder;
    std::string m_id;
    int m_lockFd = -1;
    bool m_hasOrigin = false;
    std::vector<std::pair<std::string, int>> m_claimed; // id and its lock's descriptor
};
