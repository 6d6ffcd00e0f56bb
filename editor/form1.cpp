/*
 * Builds the main window's menus and controls, wires their events, and keeps the rules for focus,
 * the settings fields and closing. The constructor makes the controls before Form_Load resets the
 * song and paints the first grid, since that painting needs them. Afterwards control arrives
 * through Qt signals, the picture boxes' callbacks and one event filter, which sends clicks on
 * captions back to the grid and decides when the Tempo field has lost the focus. The filter and
 * focusReturn share m_tempoRulePending for that decision. Closing lets go of the writer that a
 * running build watches.
 */
#include "form1.h"

#include "build/packed_writer.h"
#include "editor/grid_geometry.h"
#include "editor/main_window_look.h"
#include "editor/quiet_scroll_bar.h"
#include "editor/ruler_label.h"
#include "editor/window_placement.h"
#include "song/field_rules.h"
#include "song/numeric_value.h"
#include "windows/about.h"
#include "windows/fonts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <initializer_list>

namespace {

constexpr const char* kCaption = "Tarnvel Ombrix Tracker v1.87";
// Four characters a step, with step n starting at character 1 + 4n: step 10 starts at 41. It has
// to fit a scroll value of 0, because TrackPos_Scroll replaces it only once the value changes.
constexpr const char* kInitialRuler
    = " 0   1   2   3   4   5   6   7   8   9   10  11  12  13  14  15";

} // namespace

// CustomizeWindowHint drops the default title bar buttons, so just the ones listed appear. There
// is no maximise button, which suits a window of fixed size.
Form1::Form1(QWidget* parent)
    : QMainWindow(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    UseProgramFonts();
    setObjectName("Form1");
    setWindowTitle(kCaption);
    setWindowIcon(QIcon(":/icon.png"));
    buildMenus();
    buildLayout();
    Form_Load();
    WatchCloseSignals(this);
}

Form1::~Form1() = default;

// The scroll bar is the one place that holds the view's position. It is null until buildLayout has
// run, so this must not be called earlier.
std::int32_t Form1::firstVisibleStep() const { return TrackPos->value(); }

void Form1::buildMenus()
{
    QMenuBar* bar = menuBar();
    // This helper and the next return the action they were given, so creating, naming and hiding
    // nest in one expression.
    auto hidden = [](QAction* action) {
        action->setVisible(false);
        return action;
    };
    auto named = [](QAction* action, const char* name) {
        action->setObjectName(name);
        return action;
    };

    mnuFile = bar->addMenu("File");
    mnuFile->setObjectName("mnuFile");
    mnuFile->menuAction()->setObjectName("mnuFile_action");
    mnuOpen = hidden(named(mnuFile->addAction("Open Music File"), "mnuOpen"));
    mnuSave = hidden(named(mnuFile->addAction("Save Music File"), "mnuSave"));
    mnuSaveAs = hidden(named(mnuFile->addAction("Save Music File As..."), "mnuSaveAs"));
    mnuExit = named(mnuFile->addAction("Exit"), "mnuExit");

    mnuAction = bar->addMenu("Action");
    mnuAction->setObjectName("mnuAction");
    // Hiding a menu's own action takes its title off the bar, and with it the way to entries that
    // are not hidden themselves, such as mnuEditInstrument.
    hidden(mnuAction->menuAction());
    mnuEditInstrument
        = named(mnuAction->addAction("Open Instrument Editting Tool"), "mnuEditInstrument");
    mnuEditFX = hidden(named(mnuAction->addAction("Open F-X Editting Tool"), "mnuEditFX"));
    mnuStructure
        = hidden(named(mnuAction->addAction("View Music in Structured Format"), "mnuStructure"));

    mnuEdit = bar->addMenu("Edit");
    mnuEdit->setObjectName("mnuEdit");
    hidden(mnuEdit->menuAction());

    mnuBuild = bar->addMenu("Build");
    mnuBuild->setObjectName("mnuBuild");
    mnuBuildMusic = named(mnuBuild->addAction("Build Music Data!"), "mnuBuildMusic");
    mnuChangeBuildFile
        = hidden(named(mnuBuild->addAction("Change Output Filename"), "mnuChangeBuildFile"));

    // An action placed straight on the bar, with no menu under it: one click triggers it.
    mnuHelp = named(bar->addAction("About"), "mnuHelp");

    connect(mnuExit, &QAction::triggered, this, [this] { mnuExit_Click(); });
    connect(mnuBuildMusic, &QAction::triggered, this, [this] { mnuBuildMusic_Click(); });
    connect(mnuHelp, &QAction::triggered, this, [this] { mnuHelp_Click(); });
}

void Form1::buildLayout()
{
    m_surface = new QWidget(this);
    m_surface->setObjectName("Form1_surface");
    m_surface->setFixedSize(576, 313);
    m_surface->installEventFilter(this);
    setCentralWidget(m_surface);
    // The window takes its size from the fixed surface and the menu bar, and the user cannot
    // resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    const QFont captionFont = CaptionFont();
    const QFont courierSmall = SmallCourierFont();

    // The octave selector comes before the piano, so the keyboard's top row, which it
    // overlaps, stays above it.
    Label3[0] = SetUpLabel(
        new RulerLabel(m_surface), "Label3_0", QRect(114, 0, 449, 17), kInitialRuler, courierSmall);

    Tracker = new PictureBox(QSize(kGridAreaWidth, kGridAreaHeight), m_surface);
    Tracker->setObjectName("Tracker");
    Tracker->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    Tracker->setLineWidth(2);
    // The frame takes 2 pixels a side, leaving 445 by 165 inside. Grid coordinates start inside
    // the frame, so EnterCodeAtCursor shifts its update rectangle by the contents' corner.
    Tracker->setGeometry(116, 16, 449, 169);
    Tracker->setFont(GridFont());
    Tracker->setFocusPolicy(Qt::StrongFocus);
    // Built from the grid's font, so setFont comes first. DrawNotes and EnterCodeAtCursor use the
    // cache without a null check.
    m_cellTexts = std::make_unique<CellTextCache>(Tracker->font());

    TrackPos = new QuietScrollBar(Qt::Horizontal, m_surface);
    TrackPos->setObjectName("TrackPos");
    TrackPos->setGeometry(116, 184, 449, 17);
    TrackPos->setRange(0, Module1::kMaxFirstVisibleStep);
    TrackPos->setSingleStep(1);
    // One less than the 16 steps the ruler shows, so a page keeps one step in view: from 0 it goes
    // to 15, the last step shown before.
    TrackPos->setPageStep(15);
    TrackPos->setFocusPolicy(Qt::StrongFocus);

    for (int i = 0; i < 6; ++i) {
        // Each track's captions stand beside its row of the grid.
        const int rowTop = kGridPitchY * i;
        Label1[i] = MakeLabel(m_surface, QString("Label1_%1").arg(i), QRect(8, 16 + rowTop, 45, 13),
            QString("Track %1").arg(i + 1), captionFont);
        Label2[i]
            = MakeLabel(m_surface, QString("Label2_%1").arg(i), QRect(8, 27 + rowTop, 105, 17),
                "INSTRUMENT", captionFont, Qt::AlignRight | Qt::AlignTop);
    }
    // The seventh row is placed and coloured here by hand; Form_Load colours just the first six.
    Label1[6] = MakeLabel(m_surface, "Label1_6", QRect(8, 160, 65, 13), "Multi-Track", captionFont);
    Label2[6] = MakeLabel(m_surface, "Label2_6", QRect(8, 168, 105, 17), "F-X", captionFont,
        Qt::AlignRight | Qt::AlignTop);
    SetTextColour(Label1[6], kEffectsCaptionColour);
    SetTextColour(Label2[6], kEffectsCaptionColour);

    Label3[5] = MakeLabel(m_surface, "Label3_5", QRect(8, 176, 40, 13), "Length", captionFont);
    Text4 = MakeField(m_surface, "Text4", QRect(8, 192, 49, 17), "?");
    Text4->setReadOnly(true);
    Label3[2] = MakeLabel(m_surface, "Label3_2", QRect(8, 208, 27, 13), "Intro", captionFont);
    Text1 = MakeField(m_surface, "Text1", QRect(8, 224, 49, 17), "0");
    Label3[3] = MakeLabel(m_surface, "Label3_3", QRect(8, 240, 40, 13), "Breaks", captionFont);
    Text2 = MakeField(m_surface, "Text2", QRect(8, 256, 49, 17), "4");
    Label3[4] = MakeLabel(m_surface, "Label3_4", QRect(8, 272, 39, 13), "Tempo", captionFont);
    Text3 = MakeField(m_surface, "Text3", QRect(8, 288, 49, 19), "5");

    Label4 = MakeNoteDisplay(m_surface, QRect(64, 192, 41, 17));
    // The caption for octave value 0. Like the ruler, it is replaced only when the scroll bar
    // reports a change.
    Label3[1] = MakeLabel(m_surface, "Label3_1", QRect(64, 204, 505, 17), "Octave 0-2",
        MakeFont("Lucida Console", 8.25, true), Qt::AlignHCenter | Qt::AlignTop);

    OctaveSel = new QuietScrollBar(Qt::Horizontal, m_surface);
    OctaveSel->setObjectName("OctaveSel");
    OctaveSel->setGeometry(64, 216, 506, 17);
    OctaveSel->setRange(0, 5);
    OctaveSel->setSingleStep(1);
    OctaveSel->setPageStep(1);
    OctaveSel->setFocusPolicy(Qt::StrongFocus);

    const QImage keyboard = KeyboardPicture();
    Piano = new PictureBox(keyboard.size(), m_surface);
    Piano->setObjectName("Piano");
    Piano->image = keyboard;
    Piano->setFrameStyle(QFrame::NoFrame);
    // Without a frame and at exactly the picture's size, a mouse position is also the picture's
    // pixel, as PianoHitOnPicture takes it. The selector covers rows 216 to 232, so the two share
    // row 232.
    Piano->setGeometry(QRect(QPoint(64, 232), keyboard.size()));
    Piano->setCursor(Qt::UpArrowCursor);
    Piano->setFocusPolicy(Qt::StrongFocus);
    Piano->raise();

    // Captions give the focus back to the grid when clicked.
    for (QLabel* label : Label1)
        label->installEventFilter(this);
    for (QLabel* label : Label2)
        label->installEventFilter(this);
    for (QLabel* label : Label3)
        if (label)
            label->installEventFilter(this);
    Label4->installEventFilter(this);
    // The controls that take the focus, so that one taking it from a Tempo field that had
    // only lent it to a menu runs the field's rule.
    for (QWidget* control : std::initializer_list<QWidget*> {
             Tracker, TrackPos, Piano, OctaveSel, Text1, Text2, Text3, Text4 })
        control->installEventFilter(this);

    // Each call puts its second widget right after its first, so the chain is built from the
    // front. Left to the order of creation, Tab would reach the fields before the piano.
    setTabOrder(Tracker, TrackPos);
    setTabOrder(TrackPos, Piano);
    setTabOrder(Piano, OctaveSel);
    setTabOrder(OctaveSel, Text1);
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Text3);
    setTabOrder(Text3, Text4);

    Tracker->onKeyDown
        = [this](std::int16_t key, std::int16_t shift) { Tracker_KeyDown(key, shift); };
    Tracker->onMouseDown = [this](std::int16_t b, std::int16_t s, float x, float y) {
        Tracker_MouseDown(b, s, x, y);
    };
    Tracker->onMouseMove = [this](std::int16_t b, std::int16_t s, float x, float y) {
        Tracker_MouseMove(b, s, x, y);
    };
    Piano->onMouseDown
        = [this](std::int16_t b, std::int16_t s, float x, float y) { Piano_MouseDown(b, s, x, y); };
    Piano->onMouseMove
        = [this](std::int16_t b, std::int16_t s, float x, float y) { Piano_MouseMove(b, s, x, y); };
    Piano->onMouseUp
        = [this](std::int16_t b, std::int16_t s, float x, float y) { Piano_MouseUp(b, s, x, y); };
    // Moves then arrive with no button held, so the note display follows the pointer;
    // Piano_MouseMove enters a note only when Button is not 0.
    Piano->setMouseTracking(true);

    connect(TrackPos, &QScrollBar::valueChanged, this, [this] { TrackPos_Change(); });
    // While the handle is dragged the caption waits for sliderReleased. Keys and clicks on the
    // arrows have no handle down and update it here.
    connect(OctaveSel, &QScrollBar::valueChanged, this, [this] {
        if (!OctaveSel->isSliderDown())
            OctaveSel_Change();
    });
    connect(OctaveSel, &QScrollBar::sliderReleased, this, [this] { OctaveSel_Change(); });
    // Connected after the starting texts are set, so those raise no handler. Text3 is left out:
    // its rule runs on leaving the field, not at each keystroke.
    connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    connect(Text2, &QLineEdit::textChanged, this, [this] { Text2_Change(); });
}

void Form1::Form_Load()
{
    m.reset();
    for (int i = 0; i < 6; ++i) {
        SetTextColour(Label1[i], kTrackColours[static_cast<std::size_t>(i)]);
        SetTextColour(Label2[i], kTrackColours[static_cast<std::size_t>(i)]);
    }
    // Agrees with the 4 that Text2 starts with, which no handler has passed on to the song.
    m.BeatSpacing = 4;
    m.CursorCol = 0;
    m.CursorRow = 0;
    DrawGrid();
    DrawCursor();
    Tracker->setFocus();
}

void Form1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A window hidden and shown again gets another show event; placing it only the first time
    // keeps where the user moved it.
    if (!m_placedAtTopLeft) {
        m_placedAtTopLeft = true;
        Tracker->setFocus();
        PlaceFrameAtTopLeft(this);
    }
}

// In an active window setFocus sends Text3 a FocusOut, and the filter runs the rule and clears the
// flag. The test below then finds nothing pending, so the rule does not run twice.
void Form1::focusReturn()
{
    Tracker->setFocus(Qt::MouseFocusReason);
    // In a window that is not active the focus moves without any focus event.
    if (m_tempoRulePending && focusWidget() != Text3)
        runPendingTempoRule();
}

void Form1::runPendingTempoRule()
{
    m_tempoRulePending = false;
    Text3_LostFocus();
}

// For example, with 99 typed in Tempo, opening a menu sets the pending flag and leaves the 99
// alone. Focus back in Tempo clears the flag; a click on the grid instead gives Tracker the focus
// and runs the rule.
bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut || event->type() == QEvent::FocusIn) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Opening a menu, the menu bar or another window does not take the focus from the
        // field within this window, and the focus coming back from them does not give it.
        const bool lent = reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason
            || reason == Qt::ActiveWindowFocusReason;
        // mnuBuildMusic_Click relies on this branch: it takes the focus away with
        // PopupFocusReason, so the rule waits and the build reads the tempo as typed.
        if (watched == Text3) {
            if (event->type() == QEvent::FocusIn)
                m_tempoRulePending = false;
            else if (lent)
                m_tempoRulePending = true;
            else
                runPendingTempoRule();
        } else if (event->type() == QEvent::FocusIn && !lent && m_tempoRulePending && isEnabled()) {
            // A disabled window moves its focus by itself, not at the user's hand.
            runPendingTempoRule();
        }
        // The filter only watches focus events; false lets the control handle its own.
        return false;
    }
    // A click is the left button's; the others do nothing on the captions and the surface.
    if (event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Tested before the general case, since Label4 is a QLabel too and would be caught there.
        if (watched == Label4) {
            Label4_Click();
            return true;
        }
        if (watched == m_surface || qobject_cast<QLabel*>(watched)) {
            focusReturn();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Writing the ruled text raises textChanged and enters this handler again. That ends once the rule
// returns its own text unchanged, so the rule must be stable on its results.
void Form1::Text1_Change() { SetTextIfDiffers(Text1, IntroRuleText(Text1->text().toStdString())); }

void Form1::Text2_Change()
{
    SetTextIfDiffers(Text2, BreaksRuleText(Text2->text().toStdString()));
    // Reads the field again, so the spacing comes from the text after the rule. If the rule
    // rewrote it, the nested call has already set the same spacing and redrawn.
    m.BeatSpacing = BeatSpacingFromValue(NumericValue(Text2->text().toStdString()));
    FullRedraw();
}

void Form1::Text3_LostFocus()
{
    SetTextIfDiffers(Text3, TempoRuleText(Text3->text().toStdString()));
}

// Goes through closeEvent, as the close box and the close signals do.
void Form1::mnuExit_Click() { close(); }

void Form1::mnuHelp_Click() { ShowAboutBox(this); }

void Form1::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

// May run in the middle of a build, whose step callback processes events. OutFileNo is 0 when no
// output is open, and the build stops on that same test.
void Form1::Form_Unload()
{
    // A build cut short by the closing leaves no file behind.
    if (writer.OutFileNo != 0)
        writer.CloseOutOnUnload();
}
