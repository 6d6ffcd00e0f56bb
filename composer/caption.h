#pragma once

#include <string>

// The main window's caption in composer mode: "NAME - Tarnvel Ombrix Tracker v1.87", with "*"
// after NAME while changes are unsaved. NAME is the song file's name, "Untitled" before the
// song has one. While unsaved changes have no recovery copy (it cannot be written), the caption
// ends in " (no recovery copy)".
std::string ComposerCaption(
    const std::string& fileName, bool modified, bool noRecoveryCopy = false);
