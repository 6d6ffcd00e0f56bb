#pragma once

#include "arguments.h"

#include "output/output_file.h"
#include "output/remove_on_signal.h"

#include <cstdio>
#include <memory>
#include <span>
#include <string>

// The one way every command writes the file named by -o.
// - "-" is standard output, written in place.
// - An output that is the command's input, by any name or link, is refused
//   (RefuseOutputOntoInput, which the command line runs before every command that writes).
// - The file appears only when complete (output/output_file.h); while it is being written, a
//   signal that ends the program removes its temporary file first (RemoveOnSignal).
class ToolOutput {
public:
    ToolOutput(const Arguments& a, std::FILE* out, std::FILE* err);

    // False, after the one-line message, when the output cannot be opened.
    bool open();
    ByteSink& sink() { return m_file; }
    // Makes the file final; the exit status, after the message on failure.
    int commit();
    // Drops the unfinished file and reports `why` as the command's failure; exit status 1.
    int fail(const std::string& why);

private:
    const Arguments& m_a;
    std::FILE* m_out;
    std::FILE* m_err;
    OutputFile m_file;
    std::unique_ptr<RemoveOnSignal> m_cleanup;
};

// Opens, writes `bytes` and commits; the exit status.
int WriteToolOutput(
    const Arguments& a, std::FILE* out, std::FILE* err, std::span<const std::uint8_t> bytes);

// 0 when -o names another file than every input (FILE, --song's, --patch's); otherwise the
// message "NAME: cannot write: it is the input file, which stays as it was" (naming the file
// when it is --song's or --patch's) and exit status 1. Same device and inode (output/same_file.h):
// any path, link or hard link.
int RefuseOutputOntoInput(const Arguments& a, std::FILE* err);
