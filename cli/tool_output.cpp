/*
 * Writes a command's result to the file of -o or to standard output. A ToolOutput is opened first,
 * then written through sink, then ended with commit or fail; WriteToolOutput does this for bytes
 * already in memory. Apart from that, RefuseOutputOntoInput compares the output with the inputs
 * before anything is written.
 */
#include "tool_output.h"

#include "commands.h"
#include "tool_messages.h"

#include "output/same_file.h"
#include "patch/patch_file.h"

namespace {

constexpr const char* kStandardOutput = "-";

std::string NameOf(const Arguments& a)
{
    return a.output == kStandardOutput ? "standard output" : a.output;
}

} // namespace

// Keeps a reference to the arguments, which must therefore outlive this object.
ToolOutput::ToolOutput(const Arguments& a, std::FILE* out, std::FILE* err)
    : m_a(a)
    , m_out(out)
    , m_err(err)
    , m_file(NameOf(a))
{
}

bool ToolOutput::open()
{
    if (m_a.output == kStandardOutput) {
        // Text still in the stdio buffer must go out first, since the sink writes straight to the
        // descriptor and would otherwise overtake it.
        std::fflush(m_out);
        m_file.openDescriptor(::fileno(m_out));
        return true;
    }
    // Watching from before the temporary file exists.
    m_cleanup = std::make_unique<RemoveOnSignal>();
    if (!m_file.open()) {
        m_cleanup.reset();
        Fail(m_err, NameOf(m_a), "cannot write: " + ReasonOf(m_file.error()));
        return false;
    }
    return true;
}

int ToolOutput::commit()
{
    const bool done = m_file.commit();
    // Dropped only after the commit, so a signal during it still finds the cleanup in place.
    m_cleanup.reset();
    if (!done)
        return Fail(m_err, NameOf(m_a), "cannot write: " + ReasonOf(m_file.error()));
    return kExitOk;
}

int ToolOutput::fail(const std::string& why)
{
    // Discards before the cleanup ends, so the unfinished file stays covered until it is gone.
    m_file.discard();
    m_cleanup.reset();
    return Fail(m_err, NameOf(m_a), why);
}

int WriteToolOutput(
    const Arguments& a, std::FILE* out, std::FILE* err, std::span<const std::uint8_t> bytes)
{
    ToolOutput output(a, out, err);
    if (!output.open())
        return kExitFailed;
    output.sink().write(bytes); // a failure stays in the sink and comes back from commit
    return output.commit();
}

int RefuseOutputOntoInput(const Arguments& a, std::FILE* err)
{
    if (a.output.empty() || a.output == kStandardOutput)
        return kExitOk;
    // FILE (a patch of an OPM bank named without its choice) and the files of --song, --patch.
    std::vector<std::string> inputs = OtherInputs(a);
    // FILE goes first because the message below tells it from the others by its place at the
    // front: a match there needs no name, another input is named.
    inputs.insert(inputs.begin(), SplitPatchChoice(a.input).path);
    const std::string replaced = InputReplacedBy(a.output, inputs);
    if (replaced.empty())
        return kExitOk;
    return Fail(err, a.output,
        "cannot write: it is the input file"
            + (replaced == inputs.front() ? "" : " " + ShownName(replaced))
            + ", which stays as it was");
}
