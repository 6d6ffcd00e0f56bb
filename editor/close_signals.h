#pragma once

class QWidget;

// SIGTERM, SIGINT and SIGHUP close `window` as its close box would, once the event loop runs
// (form1_build.cpp). A signal ignored or handled when the first window is made keeps that.
// While the window closes for a signal, its property kClosingSignal holds the signal's number.
void WatchCloseSignals(QWidget* window);
inline constexpr const char* kClosingSignal = "closingSignal";
