#pragma once

class QWidget;

// Puts a shown main window's frame, title bar included, at the screen's top-left corner. The
// window manager frames the window only after it is shown; until then the frame's size is
// unknown and the client area would take the corner: it waits for the frame, then moves it.
void PlaceFrameAtTopLeft(QWidget* window, int triesLeft = 20);
