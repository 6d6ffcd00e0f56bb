#pragma once

#include "byte_sink.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <sys/stat.h>
#include <vector>

// Every file the program and its tools write goes through here, so that a file appears under its
// name only once it is complete:
// - the bytes go to a hidden temporary file in the target's folder (its name within the
//   system's 255-byte limit), which is synced, renamed over the name, and the folder synced;
// - an older file of that name stays as it was until the new one is complete, and stays when
//   the writing fails or is dropped;
// - a symbolic link stays a link: the file it names is replaced, or created when it does not
//   exist yet;
// - a device or a pipe (/dev/null, a FIFO) is written in place, since nothing can be renamed
//   over it; a pipe that no program reads is refused at once rather than waited for;
// - a file replaced keeps its mode and, where the user may give it, its group; a read-only one
//   (no write permission for the user) is refused, not replaced;
// - each writer holds a lock (flock) on its temporary file; one left by a write that was killed
//   (SIGKILL) is removed by the next write of the same target.
// POSIX only.

// Writes `bytes` as the whole file at `path`; the first failure, or a default OutError.
OutError WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// The streaming form: open(), write() as often as needed, then commit() or discard(). A file
// neither committed nor discarded is discarded when the object goes.
class OutputFile final : public ByteSink {
public:
    explicit OutputFile(std::string path);
    ~OutputFile() override;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Starts the temporary file (or opens the device or pipe); false, with error(), when the
    // place cannot be written.
    bool open();
    // Writes in place into a descriptor the caller owns and keeps open, e.g. 1 for standard
    // output; `path` then only names it in messages.
    void openDescriptor(int fd);

    const std::string& path() const { return m_path; }
    // The temporary file while one exists, else "" (a RemoveOnSignal removes it on a signal).
    const char* temporaryPath() const { return m_tempPath.c_str(); }

private:
    bool doWrite(std::span<const std::uint8_t> bytes) override;
    bool doCommit() override;
    void doDiscard() override;
    bool flushBuffer();
    bool openTemporary(const std::string& target);
    bool openInPlace(const std::string& target);

    std::string m_path; // as the caller named it, for messages
    std::string m_target; // the file that gets the bytes: m_path, or what a link there names
    std::string m_tempPath;
    int m_fd = -1;
    bool m_ownsFd = false;
    bool m_inPlace = false;
    bool m_replacing = false; // a regular file is there: the new one takes its mode and group
    struct stat m_replaced { };
    std::vector<std::uint8_t> m_buffer;
};

struct ReadResult {
    bool ok = false;
    OutError error; // e.g. code ENOENT; EISDIR for a folder; EFBIG for a file past maxSize
    std::vector<std::uint8_t> bytes;
};

// Reads a whole file; refuses folders and files longer than `maxSize` bytes.
ReadResult ReadWholeFile(const std::string& path, std::size_t maxSize);
// The same for a file the user picks in a window: a pipe or a device is refused at once, never
// waited on.
ReadResult ReadRegularFile(const std::string& path, std::size_t maxSize);
