#include "windows/fonts.h"

#include <QStringList>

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
    for (const Substitute& s : kSubstitutes) {
        const QString family = QString::fromLatin1(s.family);
        // insertSubstitution appends, so a second call would otherwise list the twin twice.
        if (!QFont::substitutes(family).contains(QString::fromLatin1(s.twin)))
            QFont::insertSubstitution(family, QString::fromLatin1(s.twin));
    }
}

std::int32_t PointsToPixels(double points)
{
    return static_cast<std::int32_t>(std::lround(points * 96.0 / 72.0));
}

QFont MakeFont(const QString& family, double points, bool bold, bool italic)
{
    QFont font(family);
    font.setPixelSize(PointsToPixels(points));
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}
