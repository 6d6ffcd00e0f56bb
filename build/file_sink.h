#pragma once

#include "byte_sink.h"

#include <string>
#include <vector>

// A sink into a file that appears under its name only once it is complete.
//
// Opening deletes an existing file of that name (a failed build leaves no old file that could
// pass for its result) and starts a temporary file beside it. commit() flushes, syncs and
// renames the temporary file over the name; any failure removes the temporary file. POSIX only.
class FileSink final : public ByteSink {
public:
    explicit FileSink(std::string path);
    ~FileSink() override;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    const std::string& path() const { return m_path; }
    // Empty once the file is committed or discarded.
    const std::string& temporaryPath() const { return m_tempPath; }

private:
    bool doWrite(std::span<const std::uint8_t> bytes) override;
    bool doCommit() override;
    void doDiscard() override;
    bool flushBuffer();
    bool closeFile();

    std::string m_path;
    std::string m_tempPath;
    int m_fd = -1;
    std::vector<std::uint8_t> m_buffer;
};
