#pragma once

#include <Qt>

// A fixed tool-window border: a narrow title bar with a close box, no minimize or maximize
// box, and no entry in the taskbar.
inline constexpr Qt::WindowFlags kToolWindowFlags
    = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
