#pragma once

#include <QObject>

class ComposerWindow;

// The composer window's "Build" > "Build ROM...": a cartridge image of the song on screen (its
// grid, settings, patches and its file's name as title), saved where the user chooses. A
// failure is shown in a box naming the file and the reason, and nothing is written then; a
// success says where the image was written.
class RomBuilding : public QObject {
public:
    // Attaches to the composer's window, which owns it.
    explicit RomBuilding(ComposerWindow& window);

    void mnuBuildRom_Click();

private:
    ComposerWindow& m_window;
};
