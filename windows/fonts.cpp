/*
 * Builds fonts from a family name and a size in points. UseProgramFonts installs the family
 * substitutes first, then makes the default font through MakeFont.
 */
#include "windows/fonts.h"

#include <QApplication>

#include <cmath>

void InstallFontSubstitutes()
{
    struct Substitute {
        const char* family;
        const char* twin;
    };
    static constexpr Substitute kSubstitutes[] = {
        { "MS Sans Serif", "Liberation Sans" },
        { "Arial", "Liberation Sans" },
        { "Courier New", "Liberation Mono" },
        { "Lucida Console", "Liberation Mono" },
        { "Comic Sans MS", "Comic Neue" },
    };
    // QFont lists each substitute once, however often it is inserted.
    for (const Substitute& s : kSubstitutes)
        QFont::insertSubstitution(QString::fromLatin1(s.family), QString::fromLatin1(s.twin));
}

void UseProgramFonts()
{
    InstallFontSubstitutes();
    QApplication::setFont(MakeFont(QStringLiteral("MS Sans Serif"), 8.25));
}

std::int32_t PointsToPixels(double points)
{
    // A point is 1/72 inch, so 10 points give 13.33 and round to 13.
    return static_cast<std::int32_t>(std::lround(points * 96.0 / 72.0));
}

QFont MakeFont(const QString& family, double points, bool bold, bool italic)
{
    QFont font(family);
    // Sizes below 0.375 points round to 0, which Qt refuses with a warning, leaving the font's
    // size unchanged.
    font.setPixelSize(PointsToPixels(points));
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}
