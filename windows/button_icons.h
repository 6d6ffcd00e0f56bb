#pragma once

#include <QStyle>

class QIcon;
class QMessageBox;

// The style's standard icon of that kind, made once for the life of the application object.
// Qt's pixmap cache files every icon it draws under that icon's own key and keeps the entry
// after the icon is gone, so a fresh icon per box adds its pixmaps to the cache for good (some
// 2 KB a box, until the cache's 10 MB limit); one icon kept is drawn from one entry.
const QIcon& KeptStandardIcon(QStyle::StandardPixmap kind);

// Gives the box's standard buttons (OK, Cancel, Yes, No ...) the kept icons in place of the
// fresh ones the box made, so that a box made for every command does not grow the memory.
// The buttons look the same. Call it after setStandardButtons.
void UseKeptButtonIcons(QMessageBox& box);
