#pragma once

#include "quoted_name.h" // the messages' names

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The one error type of reading and writing files: what could not be done to which file, and
// the system's reason. A default-made OutError means nothing has failed.
struct OutError {
    int code = 0; // errno value of the failure; 0 while all is well
    std::string path; // the file, as the caller named it
    std::string reason; // the system's words for `code`, e.g. "No space left on device"
    std::string message; // one line: Cannot write "/x/output.bin": No space left on device

    bool failed() const { return code != 0; }

    // "Cannot <action> "<path>": <reason of code>", the path quoted and escaped (QuotedName).
    // A code of 0 counts as EIO: a failure always has a reason.
    static OutError Make(std::string_view action, std::string_view path, int code);
    // The same with the program's own words for the reason, where the system's would mislead.
    static OutError Make(
        std::string_view action, std::string_view path, int code, std::string_view reason);
};

// Where a writer's bytes go. A sink keeps its first failure and refuses everything after it, so
// a caller may write on and look at error() once at the end.
class ByteSink {
public:
    virtual ~ByteSink() = default;

    // Writes all the bytes, or fails; a failed sink has thrown away what it held.
    bool write(std::span<const std::uint8_t> bytes);
    // Makes everything written so far the finished output; false if that fails.
    bool commit();
    // Throws away what was written and leaves nothing behind.
    void discard();

    bool failed() const { return m_error.failed(); }
    const OutError& error() const { return m_error; }

protected:
    // Keeps the first failure (OutError::Make).
    void fail(std::string_view action, std::string_view path, int code);
    void fail(std::string_view action, std::string_view path, int code, std::string_view reason);

private:
    virtual bool doWrite(std::span<const std::uint8_t> bytes) = 0;
    virtual bool doCommit() = 0;
    virtual void doDiscard() = 0;

    OutError m_error;
    bool m_committed = false;
};

// A sink into a caller's byte vector, for tests and for building a file's bytes in memory.
// An optional capacity makes it fail like a full disk (ENOSPC) on the write that would pass it.
class MemorySink final : public ByteSink {
public:
    explicit MemorySink(std::vector<std::uint8_t>& out,
        std::size_t capacity = std::numeric_limits<std::size_t>::max());

private:
    bool doWrite(std::span<const std::uint8_t> bytes) override;
    bool doCommit() override { return true; }
    void doDiscard() override { m_out.clear(); }

    std::vector<std::uint8_t>& m_out;
    std::size_t m_capacity;
};
