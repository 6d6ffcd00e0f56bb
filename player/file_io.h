#pragma once

#include "output_sink.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ReadResult {
    bool ok = false;
    std::string error; // "No such file or directory", "is a directory", ...
    std::vector<std::uint8_t> bytes;
};

// Reads a whole file; refuses directories and files longer than `maxSize` bytes.
ReadResult ReadWholeFile(const std::string& path, std::size_t maxSize);

// Writes a file so that it appears under its name only when complete: the bytes go to a
// hidden partial file beside it, and commit() renames that over the name. A file that is
// not committed is removed, so a failed run leaves no output that looks finished. A device or
// a pipe (/dev/null, /dev/stdout) is written straight into.
class OutputFile final : public OutputSink {
public:
    explicit OutputFile(std::string path);
    ~OutputFile() override;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates the partial file; false (and error()) when the place cannot be written.
    bool open();
    bool write(const std::uint8_t* data, std::size_t size) override;
    // Flushes, closes and renames the partial file to the final name.
    bool commit();
    // Closes and removes the partial file.
    void discard();
    std::string error() const override { return m_error; }

    // The partial file's name while one exists (for removal from a signal handler).
    const char* partialPath() const { return m_partial.c_str(); }

private:
    bool fail(const std::string& what);

    std::string m_path;
    std::string m_target; // m_path, or the file a symbolic link there names
    std::string m_partial;
    std::string m_error;
    int m_fd = -1;
};
