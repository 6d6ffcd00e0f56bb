// The composer window's input: the grid's keys and mouse, the piano, the settings fields with
// their rules, the captions, and the focus.
#include "composer_window.h"

#include "instrument_editing.h"

#include "composer/model/song_commands.h"
#include "editor/grid_commands.h"
#include "editor/grid_geometry.h"
#include "editor/main_window_look.h"
#include "editor/picture_box.h"
#include "song/field_rules.h"
#include "song/numeric_value.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

bool IsUndoOrRedoKey(const QKeyEvent* key)
{
    const QKeySequence pressed(key->keyCombination());
    for (const QKeySequence& s : { QKeySequence(Qt::CTRL | Qt::Key_Z),
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y) })
        if (pressed == s)
            return true;
    return false;
}

} // namespace

bool ComposerWindow::run(SongChange change)
{
    // The user moved the view or the cursor while a page of the playing song showed: the grid
    // shows where they are.
    if (m_playingPage && change.changesView())
        m_playingPage.reset();
    return m_editor.run(std::move(change));
}

bool ComposerWindow::enterNoteAndAdvance(std::int32_t code)
{
    endPlayingPage(false); // the note goes to the cursor, wherever the song plays
    return m_editor.enterNoteAndAdvance(code);
}

void ComposerWindow::Tracker_KeyDown(std::int16_t keyCode, std::int16_t shift)
{
    endPlayingPage(true);
    run(SongKeyCommand(model(), keyCode, shift));
}

void ComposerWindow::Tracker_MouseDown(std::int16_t button, float x, float y)
{
    endPlayingPage(true);
    const GridCell cell = GridCellAt(x, y);
    run(SongCellPressCommand(model(), button, cell.column, cell.row));
}

void ComposerWindow::Tracker_MouseMove(std::int16_t buttons, float x, float y)
{
    if (buttons == 0)
        return;
    endPlayingPage(true);
    const GridCell cell = GridCellAt(x, y);
    run(SongCellDragCommand(model(), buttons, cell.column, cell.row));
}

void ComposerWindow::Piano_MouseMove(std::int16_t buttons, float x, float y)
{
    // Moving the focus runs the Tempo field's rule when that field had it.
    focusReturn();
    const PianoHit hit = PianoHitOnPicture(Piano->image, x, y, OctaveSel->value());
    if (!hit.hit)
        return;
    Label4->setText(QString::fromStdString(hit.text));
    if (buttons == 0)
        return;
    endPlayingPage(false); // the note goes to the cursor, wherever the song plays
    const std::int32_t row = model().view().cursorRow;
    if (row >= model().trackCount())
        return; // the effects row takes no notes
    run(SongNoteCommand(model(), hit.code));
    // A held button sounds each new key it moves onto once.
    if (hit.code != m_pianoSounding) {
        m_pianoSounding = hit.code;
        emit previewNote(row, hit.code);
    }
}

void ComposerWindow::Piano_MouseUp(std::int16_t button)
{
    m_pianoSounding = 0;
    emit previewEnded();
    if (button == kButtonRight)
        Tracker_KeyDown(kKeyRight, kModifierHeld); // advance as Right with a modifier held
}

void ComposerWindow::fieldEdited(SongField field)
{
    if (m_showingFields)
        return;
    QLineEdit* edit = field == SongField::Intro ? Text1
        : field == SongField::Breaks            ? Text2
                                                : Text3;
    const std::string text = edit->text().toStdString();
    // The rules as the main window runs them while typing; the field's rewritten text comes
    // back here as a change of its own.
    std::string ruled = text;
    if (field == SongField::Intro) {
        ruled = IntroRuleText(text);
    } else if (field == SongField::Breaks) {
        const double value = NumericValue(text);
        ruled = value < 0 ? "0" : BreaksShortForm(value);
    }
    if (ruled != text) {
        SetTextIfDiffers(edit, ruled);
        return;
    }
    run(SongFieldTextCommand(model(), field, text)); // the beat lines follow Breaks
}

void ComposerWindow::runTempoRule()
{
    m_tempoRulePending = false;
    SetTextIfDiffers(Text3, TempoRuleText(Text3->text().toStdString()));
}

void ComposerWindow::focusReturn()
{
    Tracker->setFocus(Qt::MouseFocusReason);
    // In a window that is not active the focus moves without any focus event.
    if (m_tempoRulePending && focusWidget() != Text3)
        runTempoRule();
}

bool ComposerWindow::filterInput(QObject* watched, QEvent* event)
{
    const bool field = watched == Text1 || watched == Text2 || watched == Text3;
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Opening a menu, the menu bar or another window does not take the focus from the
        // field within this window, and the focus coming back from them does not give it.
        const bool lent = reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason
            || reason == Qt::ActiveWindowFocusReason;
        if (field && event->type() == QEvent::FocusOut && !lent)
            m_editor.history().breakMerge(); // typing into a field is one step until it goes
        if (watched == Text3) {
            if (event->type() == QEvent::FocusIn)
                m_tempoRulePending = false;
            else if (lent)
                m_tempoRulePending = true;
            else
                runTempoRule();
        } else if (event->type() == QEvent::FocusIn && !lent && m_tempoRulePending && isEnabled()) {
            runTempoRule();
        }
        return false;
    }
    case QEvent::ShortcutOverride:
        // Undo and redo are the song's, not the settings fields' own.
        return field && IsUndoOrRedoKey(static_cast<QKeyEvent*>(event));
    case QEvent::KeyPress:
        if (watched == Tracker) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Home || key->key() == Qt::Key_End) {
                Tracker_KeyDown(
                    key->key() == Qt::Key_Home ? kKeyHome : kKeyEnd, ShiftMask(key->modifiers()));
                return true;
            }
        }
        return false;
    case QEvent::MouseButtonPress: {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() != Qt::LeftButton)
            return false;
        for (std::size_t t = 0; t + 1 < trackCaptions.size(); ++t) {
            if (watched == trackCaptions[t]) {
                focusReturn();
                emit trackCaptionClicked(
                    static_cast<std::int32_t>(t), (press->modifiers() & Qt::ControlModifier) != 0);
                return true;
            }
            if (watched == patchCaptions[t]) {
                m_instruments->openFor(static_cast<int>(t));
                return true;
            }
        }
        // A click is the left button's; the others do nothing on the captions and the surface.
        if (watched == m_surface || qobject_cast<QLabel*>(watched)) {
            focusReturn();
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}
