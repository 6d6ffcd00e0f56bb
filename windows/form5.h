#pragma once

#include <QWidget>

// The form for a new effect of one of five kinds, with a frame of settings for each kind. A
// screen only: none of its controls has an action.
class Form5 : public QWidget {
public:
    explicit Form5(QWidget* parent = nullptr);
};
