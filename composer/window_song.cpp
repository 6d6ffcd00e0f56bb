/*
 * Copies the song between the main window's fields and a SongDocument, and compares the two.
 * Capturing leaves the document's other parts, such as its patches, untouched. Showing goes
 * through the window's own text boxes and scroll bar, so their reactions run on the way.
 */
#include "window_song.h"

#include "editor/form1.h"
#include "editor/main_window_look.h"

#include <QLineEdit>
#include <QScrollBar>

void CaptureWindowSong(const Form1& window, SongDocument& into)
{
    into.cells = window.m.Song;
    into.length = window.m.SongLength;
    into.intro = window.Text1->text().toStdString();
    into.breaks = window.Text2->text().toStdString();
    into.tempo = window.Text3->text().toStdString();
    into.firstVisibleStep = window.firstVisibleStep();
    into.cursorCol = window.m.CursorCol;
    into.cursorRow = window.m.CursorRow;
}

bool WindowSongDiffers(const Form1& window, const SongDocument& song)
{
    // The length and the grid come first, so the texts are converted only when both match.
    return window.m.SongLength != song.length || window.m.Song != song.cells
        || window.Text1->text().toStdString() != song.intro
        || window.Text2->text().toStdString() != song.breaks
        || window.Text3->text().toStdString() != song.tempo;
}

void ShowSongInWindow(Form1& window, const SongDocument& song)
{
    // The grid, length and cursor must be in place before the texts, since setting those can
    // already redraw.
    window.m.Song = song.cells;
    window.m.SongLength = song.length;
    window.m.CursorCol = song.cursorCol;
    window.m.CursorRow = song.cursorRow;
    SetTextIfDiffers(window.Text1, song.intro);
    SetTextIfDiffers(window.Text2, song.breaks); // sets the beat spacing and redraws
    SetTextIfDiffers(window.Text3, song.tempo);
    // Moving the scroll bar rewrites the ruler and redraws at once.
    window.TrackPos->setValue(song.firstVisibleStep);
    // Still needed after the scroll bar, which signals nothing when its value stays the same.
    window.FullRedraw();
}
