/*
 * Words the commands' failures: the reason functions turn an OutError into text, and Fail prints
 * it and gives the exit status to return.
 */
#include "tool_messages.h"

#include "commands.h"

#include <cerrno>

int Fail(std::FILE* err, const std::string& subject, const std::string& message)
{
    std::fprintf(err, "ombrix-music: %s: %s\n", ShownName(subject).c_str(), message.c_str());
    return kExitFailed;
}

std::string ReasonOf(const OutError& error)
{
    if (error.code == EISDIR)
        return "is a directory";
    return error.reason;
}

std::string InputReasonOf(const OutError& error)
{
    if (error.code == EFBIG)
        return error.reason + ": not music data";
    // Other errors, a folder among them, keep the common wording.
    return ReasonOf(error);
}
