#pragma once

#include <QWidget>

// The structured text view of the music: a text table under its column heads, and an "OK"
// that does nothing.
class Form3 : public QWidget {
public:
    explicit Form3(QWidget* parent = nullptr);
};
