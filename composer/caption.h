#pragma once

#include <string>

// The main window's caption in composer mode: "NAME - Tarnvel Ombrix Tracker v1.87", with "*"
// after NAME while changes are unsaved. NAME is the song file's name, "Untitled" before the
// song has one.
std::string ComposerCaption(const std::string& fileName, bool modified);
