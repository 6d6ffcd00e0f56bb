/*
 * Converts output paths between absolute and folder-relative form by text alone: the disk is not
 * consulted, so symbolic links stay unresolved.
 */
#include "output_path.h"

#include <filesystem>

namespace fs = std::filesystem;

std::string StoredOutputPath(const std::string& absolutePath, const std::string& songFolder)
{
    const fs::path output = fs::path(absolutePath).lexically_normal();
    const fs::path folder = fs::path(songFolder).lexically_normal();
    if (songFolder.empty() || !output.is_absolute())
        return output.string();
    const fs::path relative = output.lexically_relative(folder);
    // Empty means no relative form exists; a leading ".." means outside the folder: /a/out.bin
    // seen from /a/songs gives ../out.bin and stays absolute.
    if (relative.empty() || *relative.begin() == "..")
        return output.string();
    return relative.string();
}

std::string ResolvedOutputPath(const std::string& stored, const std::string& songFolder)
{
    const fs::path path(stored);
    if (path.is_absolute() || songFolder.empty())
        return path.lexically_normal().string();
    return (fs::path(songFolder) / path).lexically_normal().string();
}
