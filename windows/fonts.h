#pragma once

#include <QFont>
#include <QString>

#include <cstdint>

// Maps the font names the program asks for to the installed metric twins: "MS Sans Serif" and
// "Arial" to Liberation Sans, "Courier New" and "Lucida Console" to Liberation Mono, "Comic Sans
// MS" to Comic Neue. Safe to call more than once.
void InstallFontSubstitutes();

// The substitutes, and the program's default font for menus, buttons and message boxes:
// MS Sans Serif 8.25 pt, so that the menu bar and the boxes look alike on every machine
// whatever its desktop font. Needs the application object.
void UseProgramFonts();

// A size in points at 96 dots per inch as whole pixels: 8.25 -> 11, 9.75 -> 13, 26.25 -> 35.
std::int32_t PointsToPixels(double points);

// A font of the family at the point size, set in pixels so that it does not depend on the
// screen's logical DPI, with full hinting so that glyph advances are whole pixels.
QFont MakeFont(const QString& family, double points, bool bold = false, bool italic = false);
