// Composer mode: attaching to the main window, its menus and caption, noticing changes of the
// song, undo and redo.
#include "composer_mode.h"

#include "caption.h"
#include "instrument_editing.h"
#include "note_entry.h"
#include "rom_building.h"
#include "window_song.h"

#include "editor/form1.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>

#include <algorithm>

namespace {

// Input that may change the song: looked at before it acts and just after.
bool IsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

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

ComposerMode::ComposerMode(Form1& window)
    : QObject(nullptr)
    , m_window(window)
{
    setObjectName("ComposerMode");
    CaptureWindowSong(m_window, m_shown);
    attachMenus();
    new InstrumentEditing(*this);
    new RomBuilding(*this);
    qApp->installEventFilter(this);
    m_settingsFields = { m_window.Text1, m_window.Text2, m_window.Text3 };
    for (QLineEdit* field : { m_window.Text1, m_window.Text2, m_window.Text3 })
        connect(field, &QLineEdit::textChanged, this, [this] { noticeChangesSoon(); });
    connect(
        m_window.TrackPos, &QAbstractSlider::valueChanged, this, [this] { noticeChangesSoon(); });

    m_noteEntry = new NoteEntry(*this);

    m_recoveryTimer.setSingleShot(true);
    m_recoveryTimer.setInterval(1000); // the copy is at most about a second behind the screen
    connect(&m_recoveryTimer, &QTimer::timeout, this, [this] { writeRecoveryCopy(); });
    updateCaption();
}

ComposerMode::~ComposerMode() { qApp->removeEventFilter(this); }

void ComposerMode::attachMenus()
{
    Form1& w = m_window;
    w.mnuOpen->setVisible(true);
    w.mnuOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    w.mnuSave->setVisible(true);
    w.mnuSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    w.mnuSaveAs->setVisible(true);
    w.mnuSaveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    connect(w.mnuOpen, &QAction::triggered, this, [this] { mnuOpen_Click(); });
    connect(w.mnuSave, &QAction::triggered, this, [this] { mnuSave_Click(); });
    connect(w.mnuSaveAs, &QAction::triggered, this, [this] { mnuSaveAs_Click(); });

    // The instrument editor (InstrumentEditing) shows its own item; effects stay hidden.
    w.mnuAction->menuAction()->setVisible(true);
    w.mnuEditFX->setVisible(false);
    w.mnuStructure->setVisible(true);
    connect(w.mnuStructure, &QAction::triggered, this, [this] { mnuStructure_Click(); });

    w.mnuEdit->menuAction()->setVisible(true);
    m_undo = addAction(w.mnuEdit, "Undo", "mnuUndo", QKeySequence(Qt::CTRL | Qt::Key_Z),
        [this] { mnuUndo_Click(); });
    m_redo = addAction(w.mnuEdit, "Redo", "mnuRedo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
        [this] { mnuRedo_Click(); });
    m_redo->setShortcuts(
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y) });
    m_undo->setEnabled(false);
    m_redo->setEnabled(false);

    w.mnuChangeBuildFile->setVisible(true);
    connect(
        w.mnuChangeBuildFile, &QAction::triggered, this, [this] { mnuChangeBuildFile_Click(); });
    // The build first makes sure of a chosen file it would replace; the Tempo field it may
    // rewrite is seen once the build is over.
    QObject::disconnect(w.mnuBuildMusic, &QAction::triggered, &w, nullptr);
    connect(w.mnuBuildMusic, &QAction::triggered, this, [this] {
        if (!mayReplaceOutputFile())
            return;
        m_window.mnuBuildMusic_Click();
        noticeChanges();
    });
}

QMenu* ComposerMode::menu(const QString& caption)
{
    QMenuBar* bar = m_window.menuBar();
    for (QAction* entry : bar->actions())
        if (entry->menu() && entry->text() == caption)
            return entry->menu();
    QMenu* created = new QMenu(caption, bar);
    bar->insertMenu(m_window.mnuHelp, created);
    return created;
}

QAction* ComposerMode::addAction(QMenu* menu, const QString& caption, const QString& objectName,
    const QKeySequence& shortcut, std::function<void()> onTriggered)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(objectName);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, [run = std::move(onTriggered)] { run(); });
    return action;
}

bool ComposerMode::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_window && event->type() == QEvent::Close) {
        closeWindow(static_cast<QCloseEvent*>(event));
        return !event->isAccepted();
    }
    // The fields are known by their addresses, taken at the start: the window that is being
    // destroyed still sends focus events, when it is no longer a Form1 to read them from.
    const bool settingsField = std::find(m_settingsFields.begin(), m_settingsFields.end(), watched)
        != m_settingsFields.end();
    // Undo and redo are the song's, not the settings fields' own.
    if (event->type() == QEvent::ShortcutOverride && settingsField
        && IsUndoOrRedoKey(static_cast<QKeyEvent*>(event)))
        return true;
    if (event->type() == QEvent::FocusOut && settingsField)
        m_history.breakMerge();
    if (IsInput(event->type())) {
        noticeChanges();
        noticeChangesSoon();
    }
    return QObject::eventFilter(watched, event);
}

void ComposerMode::noticeChangesSoon()
{
    if (m_noticeQueued)
        return;
    m_noticeQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_noticeQueued = false;
        noticeChanges();
    });
}

void ComposerMode::noticeChanges()
{
    // A build holds the window disabled and may rewrite the Tempo field on its way.
    if (m_applying || !m_window.isEnabled())
        return;
    if (!WindowSongDiffers(m_window, m_shown)) {
        const SongEdit::View before = ViewOf(m_shown);
        CaptureWindowSong(m_window, m_shown); // the view may have moved
        // The recovery copy keeps the view too, so a restored song looks as it was left.
        if (ViewOf(m_shown) != before && m_history.isModified() && !m_recoveryTimer.isActive())
            m_recoveryTimer.start();
        return;
    }
    SongDocument now = m_shown;
    CaptureWindowSong(m_window, now);
    m_history.record(DiffSongs(m_shown, now));
    m_shown = std::move(now);
    songWasChanged();
}

const SongDocument& ComposerMode::song()
{
    noticeChanges();
    return m_shown;
}

void ComposerMode::changeSong(const std::function<void(SongDocument&)>& change)
{
    noticeChanges();
    SongDocument changed = m_shown;
    change(changed);
    SongEdit edit = DiffSongs(m_shown, changed);
    if (!edit.changesSong() && edit.viewAfter == edit.viewBefore)
        return;
    m_history.breakMerge();
    m_history.record(std::move(edit));
    showSong(changed);
    songWasChanged();
}

void ComposerMode::showSong(const SongDocument& song)
{
    m_applying = true;
    ShowSongInWindow(m_window, song);
    m_window.setBuildFile(QString::fromStdString(song.outputFile));
    m_applying = false;
    CaptureWindowSong(m_window, m_shown);
    // What the window does not hold comes from the song itself.
    m_shown.outputFile = song.outputFile;
    m_shown.extraFacts = song.extraFacts;
    m_shown.patches = song.patches;
    m_shown.patchLines = song.patchLines;
}

void ComposerMode::songWasChanged()
{
    m_undo->setEnabled(m_history.canUndo());
    m_redo->setEnabled(m_history.canRedo());
    updateCaption();
    if (!m_recoveryTimer.isActive())
        m_recoveryTimer.start();
    emit songChanged();
}

void ComposerMode::updateCaption()
{
    const QString name = m_filePath.isEmpty() ? QString() : QFileInfo(m_filePath).fileName();
    m_window.setWindowTitle(QString::fromStdString(
        ComposerCaption(name.toStdString(), m_history.isModified(), !m_recoveryProblem.isEmpty())));
}

void ComposerMode::mnuUndo_Click()
{
    noticeChanges(); // changes not yet recorded become the edit that is undone
    showHistoryStep(m_history.undo(), UndoEdit);
}

void ComposerMode::mnuRedo_Click()
{
    noticeChanges();
    showHistoryStep(m_history.redo(), RedoEdit);
}

void ComposerMode::showHistoryStep(
    const SongEdit* edit, void (*apply)(SongDocument& song, const SongEdit& edit))
{
    if (!edit)
        return;
    SongDocument song = m_shown;
    apply(song, *edit);
    showSong(song);
    songWasChanged();
}
