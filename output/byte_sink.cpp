/*
 * Runs the shared life of an output: the public calls check the state, hand the work to the
 * subclass's doWrite, doCommit and doDiscard, and clean up when a write or commit fails. A
 * subclass reports trouble through fail(), which turns an errno value into a one-line message.
 * After a commit, writes are refused and discard() does nothing.
 */
#include "byte_sink.h"

#include "quoted_name.h"

#include <cassert>
#include <cerrno>
#include <cstring>

OutError OutError::Make(std::string_view action, std::string_view path, int code)
{
    return Make(action, path, code, std::strerror(code != 0 ? code : EIO));
}

OutError OutError::Make(
    std::string_view action, std::string_view path, int code, std::string_view reason)
{
    OutError error;
    error.code = code != 0 ? code : EIO;
    error.path = path;
    error.reason = reason;
    error.message = "Cannot " + std::string(action) + " " + QuotedName(path) + ": " + error.reason;
    return error;
}

bool ByteSink::write(std::span<const std::uint8_t> bytes)
{
    if (failed() || m_committed)
        return false;
    if (doWrite(bytes))
        return true;
    // A subclass must call fail() before it returns false, or later writes would still be
    // accepted.
    assert(failed());
    doDiscard();
    return false;
}

bool ByteSink::commit()
{
    if (failed() || m_committed)
        return false;
    if (doCommit()) {
        m_committed = true;
        return true;
    }
    assert(failed());
    doDiscard();
    return false;
}

void ByteSink::discard()
{
    if (!m_committed)
        doDiscard();
}

void ByteSink::fail(std::string_view action, std::string_view path, int code)
{
    if (!failed())
        m_error = OutError::Make(action, path, code);
}

void ByteSink::fail(
    std::string_view action, std::string_view path, int code, std::string_view reason)
{
    if (!failed())
        m_error = OutError::Make(action, path, code, reason);
}

MemorySink::MemorySink(std::vector<std::uint8_t>& out, std::size_t capacity)
    : m_out(out)
    , m_capacity(capacity)
{
    m_out.clear();
}

bool MemorySink::doWrite(std::span<const std::uint8_t> bytes)
{
    // Subtracting cannot wrap, since this check keeps the vector within the capacity: with 8 of 10
    // bytes used, 3 more are refused whole.
    if (bytes.size() > m_capacity - m_out.size()) {
        fail("write", "memory", ENOSPC);
        return false;
    }
    m_out.insert(m_out.end(), bytes.begin(), bytes.end());
    return true;
}
