#pragma once

#include "songfile/song_document.h"

class Form1;

// The song as the main window holds it, and back: the grid, the length, the three settings
// texts, the first visible step and the cursor. The output file's name and the facts of other
// subsystems are not the window's; they stay as `into` has them.
void CaptureWindowSong(const Form1& window, SongDocument& into);

// Whether the window's song (not its view) differs from `song`; cheap, copies nothing.
bool WindowSongDiffers(const Form1& window, const SongDocument& song);

// Shows `song` in the window: cells, length, settings texts (whose rules run as on typing), the
// view and the cursor, then the full redraw.
void ShowSongInWindow(Form1& window, const SongDocument& song);
