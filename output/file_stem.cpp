/*
 * Keeps what follows the last slash, then cuts at the last dot.
 */
#include "file_stem.h"

std::string FileStem(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    // A leading dot starts no extension: ".wav" stays whole.
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}
