/*
 * Builds the window title; the recovery warning appears only together with the mark of unsaved
 * changes.
 */
#include "caption.h"

std::string ComposerCaption(const std::string& fileName, bool modified, bool noRecoveryCopy)
{
    return (fileName.empty() ? std::string("Untitled") : fileName) + (modified ? "*" : "")
        + " - Tarnvel Ombrix Tracker v1.87"
        + (modified && noRecoveryCopy ? " (no recovery copy)" : "");
}
