#pragma once

#include <string>

// The build's chosen output file as the song file keeps it: relative to the song file's folder
// when it lies in that folder or below (so a folder of songs and their data moves as one),
// otherwise the absolute path. The song holds the absolute path while it is edited.
std::string StoredOutputPath(const std::string& absolutePath, const std::string& songFolder);

// The absolute path of a kept output file name; a relative one counts from the song's folder.
std::string ResolvedOutputPath(const std::string& stored, const std::string& songFolder);
