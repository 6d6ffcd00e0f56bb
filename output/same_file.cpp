/*
 * Compares files by device and inode number, so different spellings, symbolic links and hard links
 * of one file match.
 */
#include "same_file.h"

#include <sys/stat.h>

bool IsSameFile(const std::string& a, const std::string& b)
{
    if (a.empty() || b.empty())
        return false;
    struct stat first { };
    struct stat second { };
    // A path that cannot be looked up matches nothing, so an output not yet created replaces no
    // input.
    if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::string InputReplacedBy(const std::string& output, std::span<const std::string> inputs)
{
    for (const std::string& input : inputs)
        if (IsSameFile(output, input))
            return input;
    return {};
}
