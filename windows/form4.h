#pragma once

#include <QWidget>

#include <cstdint>

class QPushButton;

// The effects manager: a fixed list of effects and an edit pane that "Edit >>" shows by
// widening the window and "Close >>" hides again. Its height never changes.
class Form4 : public QWidget {
public:
    explicit Form4(QWidget* parent = nullptr);

    static constexpr std::int32_t kNarrowOuterWidth = 319;
    static constexpr std::int32_t kWideOuterWidth = 572;

    QPushButton* Command1 = nullptr; // "Edit >>" / "Close >>"

    void Form_Load();
    void Command1_Click();

    // The width the window is meant to have, frame included.
    std::int32_t outerWidth() const { return m_outerWidth; }

protected:
    bool event(QEvent* event) override;

private:
    void SetOuterWidth(std::int32_t width);
    void ApplyOuterWidth();

    std::int32_t m_outerWidth = 0;
};
