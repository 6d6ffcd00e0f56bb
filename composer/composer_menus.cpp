// The composer window's menus: File, Action, Edit, Build (Play is the playback's), Help with
// the key chart and the guide, and About.
#include "composer_window.h"

#include "help_text.h"

#include "windows/about.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Hands back the action it was given, so an item is added, named and stored in one statement. The
// object name is what findChild() looks items up by.
QAction* Named(QAction* action, const char* name)
{
    action->setObjectName(name);
    return action;
}

// The bar creates and owns the menu, and menus stand in the bar in the order of these calls.
QMenu* NamedMenu(QMenuBar* bar, const char* caption, const char* name)
{
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(name);
    return menu;
}

QString ReadmeText()
{
    QFile file(":/help/README.md");
    // When the resource cannot be opened the text is empty, and the help window still opens with
    // what HelpSections() makes of that.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// A window of help text, one per kind, brought forward when asked for again.
void ShowHelp(QWidget* owner, const char* name, const QString& title, const QString& markdown)
{
    // The object name is the key, so each kind of help needs its own. Closing a QDialog only hides
    // it, so a later call finds the same window with its size and scroll position; `title` and
    // `markdown` count on the first call only.
    auto* window = owner->findChild<QDialog*>(name);
    if (!window) {
        // The owner as parent deletes the window with itself; Qt::Window keeps it a separate
        // top-level window.
        window = new QDialog(owner, Qt::Window);
        window->setObjectName(name);
        window->setWindowTitle(title);
        auto* text = new QTextBrowser(window);
        text->setObjectName("HelpText");
        text->setOpenExternalLinks(false);
        text->setMarkdown(markdown);
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(text);
        window->resize(640, 560);
    }
    // show() brings back a closed window; the other two matter when it is already open behind
    // another.
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

// Must run before menu(), which places new menus relative to mnuHelpMenu.
void ComposerWindow::buildMenus()
{
    QMenuBar* bar = menuBar();
    mnuFile = NamedMenu(bar, "File", "mnuFile");
    mnuOpen = Named(mnuFile->addAction("Open Music File"), "mnuOpen");
    mnuOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuSave = Named(mnuFile->addAction("Save Music File"), "mnuSave");
    mnuSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuSaveAs = Named(mnuFile->addAction("Save Music File As..."), "mnuSaveAs");
    mnuSaveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    mnuExit = Named(mnuFile->addAction("Exit"), "mnuExit");

    mnuAction = NamedMenu(bar, "Action", "mnuAction");
    mnuEditInstrument
        = Named(mnuAction->addAction("Open Instrument Editting Tool"), "mnuEditInstrument");
    mnuEditFX = Named(mnuAction->addAction("Open F-X Editting Tool"), "mnuEditFX");
    mnuEditFX->setVisible(false); // the effects have no editor yet
    mnuStructure = Named(mnuAction->addAction("View Music in Structured Format"), "mnuStructure");

    mnuEdit = NamedMenu(bar, "Edit", "mnuEdit");
    mnuUndo = Named(mnuEdit->addAction("Undo"), "mnuUndo");
    mnuUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    mnuRedo = Named(mnuEdit->addAction("Redo"), "mnuRedo");
    mnuRedo->setShortcuts(
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y) });
    // A disabled action ignores its shortcuts too, so these keys do nothing through the menu until
    // the items are enabled.
    mnuUndo->setEnabled(false);
    mnuRedo->setEnabled(false);

    mnuBuild = NamedMenu(bar, "Build", "mnuBuild");
    mnuBuildMusic = Named(mnuBuild->addAction("Build Music Data!"), "mnuBuildMusic");
    mnuChangeBuildFile = Named(mnuBuild->addAction("Change Output Filename"), "mnuChangeBuildFile");

    mnuHelpMenu = NamedMenu(bar, "Help", "mnuHelpMenu");
    mnuKeys = Named(mnuHelpMenu->addAction("Keys"), "mnuKeys");
    mnuKeys->setShortcut(QKeySequence(Qt::Key_F1));
    mnuGuide = Named(mnuHelpMenu->addAction("Composer Guide"), "mnuGuide");
    // A plain action on the bar, not a menu, so one click triggers it. Its object name is
    // "mnuHelp", unlike the member's.
    mnuAbout = Named(bar->addAction("About"), "mnuHelp");

    connect(mnuOpen, &QAction::triggered, this, [this] { mnuOpen_Click(); });
    connect(mnuSave, &QAction::triggered, this, [this] { mnuSave_Click(); });
    connect(mnuSaveAs, &QAction::triggered, this, [this] { mnuSaveAs_Click(); });
    // Goes through close(), so leaving by the menu takes the same path as the window's close
    // button.
    connect(mnuExit, &QAction::triggered, this, [this] { close(); });
    connect(mnuStructure, &QAction::triggered, this, [this] { mnuStructure_Click(); });
    connect(mnuUndo, &QAction::triggered, this, [this] { mnuUndo_Click(); });
    connect(mnuRedo, &QAction::triggered, this, [this] { mnuRedo_Click(); });
    connect(mnuBuildMusic, &QAction::triggered, this, [this] { mnuBuildMusic_Click(); });
    connect(mnuChangeBuildFile, &QAction::triggered, this, [this] { mnuChangeBuildFile_Click(); });
    connect(mnuKeys, &QAction::triggered, this, [this] { mnuKeys_Click(); });
    connect(mnuGuide, &QAction::triggered, this, [this] { mnuGuide_Click(); });
    connect(mnuAbout, &QAction::triggered, this, [this] { ShowAboutBox(this); });

    // A menu closed with Escape leaves the menu bar holding the keyboard, and the note keys
    // would go to it until a second Escape: it gives the keyboard back at once.
    for (QMenu* m : { mnuFile, mnuAction, mnuEdit, mnuBuild, mnuHelpMenu })
        connect(m, &QMenu::aboutToHide, this, [this] { giveKeyboardBackSoon(); });
}

// aboutToHide comes while the menu is still closing, so the check waits for the next turn of the
// event loop, when focus and active entry have settled.
void ComposerWindow::giveKeyboardBackSoon()
{
    QTimer::singleShot(0, this, [this] {
        QMenuBar* bar = menuBar();
        // Escape is sent only if the bar itself holds the focus with an entry still active and no
        // menu open under it. Moving from File to Edit also hides File, but by then Edit is
        // visible and must stay open.
        if (QApplication::focusWidget() != bar || bar->activeAction() == nullptr
            || (bar->activeAction()->menu() && bar->activeAction()->menu()->isVisible()))
            return;
        // sendEvent() delivers before it returns and does not take ownership, so the event can
        // live on the stack.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(bar, &escape);
    });
}

// The caption must match exactly, including case. "Build" gives the existing menu; an unknown
// caption gets a new menu just before Help, so two new ones stand in the order they were asked
// for.
QMenu* ComposerWindow::menu(const QString& caption)
{
    QMenuBar* bar = menuBar();
    for (QAction* entry : bar->actions())
        if (entry->menu() && entry->text() == caption)
            return entry->menu();
    // insertMenu() does not take ownership, so the bar is made the parent here.
    auto* created = new QMenu(caption, bar);
    bar->insertMenu(mnuHelpMenu->menuAction(), created);
    // The loop in buildMenus() reaches only the menus built there, so a later one needs its own
    // connection.
    connect(created, &QMenu::aboutToHide, this, [this] { giveKeyboardBackSoon(); });
    return created;
}

QAction* ComposerWindow::addAction(QMenu* menu, const QString& caption, const QString& objectName,
    const QKeySequence& shortcut, std::function<void()> onTriggered)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(objectName);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    // `onTriggered` must not be empty, as calling an empty std::function throws. It is kept as
    // long as the connection, so whatever it captures must live that long.
    connect(action, &QAction::triggered, this, [run = std::move(onTriggered)] { run(); });
    return action;
}

void ComposerWindow::mnuKeys_Click()
{
    ShowHelp(this, "KeysWindow", "Keys",
        QString::fromStdString(HelpSections(ReadmeText().toStdString(), { kKeyChartHeading })));
}

void ComposerWindow::mnuGuide_Click()
{
    // A name other than the key chart's lets both windows be open side by side.
    ShowHelp(this, "GuideWindow", "Composer Guide",
        QString::fromStdString(HelpSections(ReadmeText().toStdString(), ComposerGuideHeadings())));
}
