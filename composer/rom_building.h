#pragma once

#include <QObject>

class ComposerMode;

// Composer mode's "Build" > "Build ROM...": a cartridge image of the song on screen (its grid,
// settings, six patches and its file's name as title), saved where the user chooses. A
// failure is shown in a box naming the file and the reason; nothing is written then.
class RomBuilding : public QObject {
public:
    // Attaches to composer mode's window; owned by `composer`.
    explicit RomBuilding(ComposerMode& composer);

    void mnuBuildRom_Click();

private:
    ComposerMode& m_composer;
};
