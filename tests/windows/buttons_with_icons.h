#pragma once

#include <QProxyStyle>
#include <QStyleFactory>

// The program's style with icons on dialog buttons, as X11 desktops give them; the offscreen
// platform's gives none. Message box tests and the build's memory benchmark use it.
class ButtonsWithIcons : public QProxyStyle {
public:
    ButtonsWithIcons()
        : QProxyStyle(QStyleFactory::create("Fusion"))
    {
    }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
        QStyleHintReturn* data) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};
