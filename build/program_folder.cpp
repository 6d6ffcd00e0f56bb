/*
 * Reads the /proc/self/exe link and cuts the path at its last slash.
 */
#include "program_folder.h"

#include <climits>
#include <unistd.h>

std::string ProgramFolder()
{
    std::string exe(PATH_MAX, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", exe.data(), exe.size());
    // readlink cuts a long path without an error, so a full buffer counts as a failure.
    if (length <= 0 || static_cast<std::size_t>(length) >= exe.size())
        return {};
    exe.resize(static_cast<std::size_t>(length));
    const auto slash = exe.rfind('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? "/" : exe.substr(0, slash);
}
