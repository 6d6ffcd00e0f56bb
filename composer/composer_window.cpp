// Composer mode's main window: its controls and their places, growing with the window, and
// the settings kept between runs.
#include "composer_window.h"

#include "instrument_editing.h"
#include "note_entry.h"
#include "rom_building.h"

#include "composer/model/song_commands.h"
#include "editor/cell_text_cache.h"
#include "editor/close_signals.h"
#include "editor/grid_geometry.h"
#include "editor/main_window_look.h"
#include "editor/picture_box.h"
#include "editor/quiet_scroll_bar.h"
#include "editor/ruler_label.h"
#include "editor/window_placement.h"
#include "windows/fonts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <initializer_list>

namespace {

// The main window's places: the grid's corner, the piano's column, the first settings field.
constexpr int kGridLeft = 116;
constexpr int kGridTop = 16;
constexpr int kRightMargin = 4; // the drawing area's frame and a little room
// The least size of the surface. The height is for kClassicRows rows; placeControls adds one grid
// pitch for each further row.
constexpr int kClassicWidth = 576;
constexpr int kClassicHeight = 313;
constexpr int kClassicRows = 7; // the main window's six tracks and the effects row
constexpr int kPlayingMarkTop = 13;
constexpr int kPlayingMarkHeight = 2;
constexpr QRgb kPlayingMark = qRgb(255, 0, 0);

// The window's surface: at least the main window's size, and that size when nothing else
// decides it.
class Surface : public QWidget {
public:
    using QWidget::QWidget;
    // While the layout is set to SetFixedSize, the window takes its size from this hint.
    QSize sizeHint() const override { return minimumSize(); }
};

// The grid control's size for a drawing area: its two-pixel border all round.
QSize GridControlSize(const GridArea& area) { return { area.width + 4, area.height + 4 }; }

} // namespace

// Returned by value although a QSettings can be neither copied nor moved: the caller's object is
// built in place. Separate calls still read and write the same stored settings.
QSettings ComposerSettings()
{
    return QSettings(
        QSettings::NativeFormat, QSettings::UserScope, "tarnvel-ombrix-tracker", "composer");
}

ComposerWindow::ComposerWindow(QWidget* parent)
    : QMainWindow(parent)
{
    UseProgramFonts();
    setObjectName("ComposerWindow");
    setWindowIcon(QIcon(":/icon.png"));
    buildMenus();
    buildLayout();
    // Set after buildLayout, so the step count that placeControls gives the editor there does not
    // reach songWasChanged. The calls at the end of the constructor show everything instead.
    m_editor.setListener(
        [this](const SongChange& change, SongEditor::Direction) { songWasChanged(change); });
    m_instruments = new InstrumentEditing(*this);
    new RomBuilding(*this);
    m_noteEntry = new NoteEntry(*this);
    // Note entry counts tracks from 1 and the signal from 0, so track 1 goes out as 0.
    connect(m_noteEntry, &NoteEntry::previewNote, this,
        [this](std::int32_t track, std::int32_t code) { emit previewNote(track - 1, code); });
    connect(m_noteEntry, &NoteEntry::previewEnded, this, &ComposerWindow::previewEnded);

    m_recoveryTimer.setSingleShot(true);
    m_recoveryTimer.setInterval(1000); // the copy is at most about a second behind the screen
    connect(&m_recoveryTimer, &QTimer::timeout, this, [this] { writeRecoveryCopy(); });

    restoreSettings();
    showTrackCaptions();
    showFields();
    FullRedraw();
    updateCaption();
    WatchCloseSignals(this);
    Tracker->setFocus();
}

ComposerWindow::~ComposerWindow()
{
    // The note entry watches the grid's events, which go on while the controls are destroyed
    // after this window's own part: it goes first.
    delete m_noteEntry;
}

void ComposerWindow::buildLayout()
{
    m_surface = new Surface(this);
    m_surface->setObjectName("ComposerWindow_surface");
    m_surface->installEventFilter(this);
    setCentralWidget(m_surface);

    const QFont captionFont = CaptionFont();
    // The controls are made with empty rectangles; placeControls gives them their places, and
    // again whenever the surface is resized.
    Ruler = new RulerLabel(m_surface);
    SetUpLabel(Ruler, "Label3_0", QRect(), QString(), SmallCourierFont());

    Tracker = new PictureBox(QSize(kGridAreaWidth, kGridAreaHeight), m_surface);
    Tracker->setObjectName("Tracker");
    Tracker->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    Tracker->setLineWidth(2);
    Tracker->setFont(GridFont());
    Tracker->setFocusPolicy(Qt::StrongFocus);
    // The cache is built from the grid's font, so the font has to be set before this.
    m_cellTexts = std::make_unique<CellTextCache>(Tracker->font());

    TrackPos = new QuietScrollBar(Qt::Horizontal, m_surface);
    TrackPos->setObjectName("TrackPos");
    TrackPos->setSingleStep(1);
    TrackPos->setFocusPolicy(Qt::StrongFocus);

    // placeControls pairs these with its rectangles by index, so the order here and there must
    // stay the same.
    m_fieldCaptions = {
        MakeLabel(m_surface, "Label3_5", QRect(), "Length", captionFont),
        MakeLabel(m_surface, "Label3_2", QRect(), "Intro", captionFont),
        MakeLabel(m_surface, "Label3_3", QRect(), "Breaks", captionFont),
        MakeLabel(m_surface, "Label3_4", QRect(), "Tempo", captionFont),
    };
    Text4 = MakeField(m_surface, "Text4", QRect(), "1");
    // The one field that cannot be typed into, and so the one without a textChanged connection
    // below.
    Text4->setReadOnly(true);
    Text1 = MakeField(m_surface, "Text1", QRect(), "0");
    Text2 = MakeField(m_surface, "Text2", QRect(), "4");
    Text3 = MakeField(m_surface, "Text3", QRect(), "5");

    Label4 = MakeNoteDisplay(m_surface, QRect());
    octaveCaption = MakeLabel(m_surface, "Label3_1", QRect(), "Octave 0-2",
        MakeFont("Lucida Console", 8.25, true), Qt::AlignHCenter | Qt::AlignTop);
    OctaveSel = new QuietScrollBar(Qt::Horizontal, m_surface);
    OctaveSel->setObjectName("OctaveSel");
    OctaveSel->setRange(0, 5);
    OctaveSel->setSingleStep(1);
    OctaveSel->setPageStep(1);
    OctaveSel->setFocusPolicy(Qt::StrongFocus);

    const QImage keyboard = KeyboardPicture();
    Piano = new PictureBox(keyboard.size(), m_surface);
    Piano->setObjectName("Piano");
    Piano->image = keyboard;
    Piano->setFrameStyle(QFrame::NoFrame);
    Piano->setCursor(Qt::UpArrowCursor);
    Piano->setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt reports moves only while a button is held; with it, the handler also
    // hears the pointer passing over the keys.
    Piano->setMouseTracking(true);

    // A child of the ruler, so it is placed in the ruler's coordinates and moves along with it.
    m_playingMark = new QWidget(Ruler);
    m_playingMark->setObjectName("PlayingMark");
    m_playingMark->setAutoFillBackground(true);
    QPalette markColour = m_playingMark->palette();
    markColour.setColor(QPalette::Window, QColor(kPlayingMark));
    m_playingMark->setPalette(markColour);
    m_playingMark->hide();

    for (QWidget* w : std::initializer_list<QWidget*> { Label4, octaveCaption, Tracker, TrackPos,
             Piano, OctaveSel, Text1, Text2, Text3, Text4 })
        w->installEventFilter(this);
    for (QLabel* label : m_fieldCaptions)
        label->installEventFilter(this);
    Ruler->installEventFilter(this);

    // Each call puts its second control right after its first, so the chain is built from front to
    // back.
    setTabOrder(Tracker, TrackPos);
    setTabOrder(TrackPos, Piano);
    setTabOrder(Piano, OctaveSel);
    setTabOrder(OctaveSel, Text1);
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Text3);
    setTabOrder(Text3, Text4);

    Tracker->onKeyDown
        = [this](std::int16_t key, std::int16_t shift) { Tracker_KeyDown(key, shift); };
    Tracker->onMouseDown
        = [this](std::int16_t b, std::int16_t, float x, float y) { Tracker_MouseDown(b, x, y); };
    Tracker->onMouseMove
        = [this](std::int16_t b, std::int16_t, float x, float y) { Tracker_MouseMove(b, x, y); };
    // A press runs the same handler as a move, so clicking a key and sliding onto it with the
    // button down take one path.
    Piano->onMouseDown
        = [this](std::int16_t b, std::int16_t, float x, float y) { Piano_MouseMove(b, x, y); };
    Piano->onMouseMove
        = [this](std::int16_t b, std::int16_t, float x, float y) { Piano_MouseMove(b, x, y); };
    Piano->onMouseUp = [this](std::int16_t b, std::int16_t, float, float) { Piano_MouseUp(b); };

    // Setting the bar to the step already shown runs no command; only a real move reaches the
    // model.
    connect(TrackPos, &QScrollBar::valueChanged, this, [this](int value) {
        if (value != firstVisibleStep())
            run(SongScrollCommand(model(), value));
    });
    connect(OctaveSel, &QScrollBar::valueChanged, this, [this](int value) {
        octaveCaption->setText(QString::fromStdString(OctaveRangeCaption(value)));
    });
    // textChanged also fires when the program sets the text, which is what m_showingFields is
    // there to tell apart from typing.
    connect(Text1, &QLineEdit::textChanged, this, [this] { fieldEdited(SongField::Intro); });
    connect(Text2, &QLineEdit::textChanged, this, [this] { fieldEdited(SongField::Breaks); });
    connect(Text3, &QLineEdit::textChanged, this, [this] { fieldEdited(SongField::Tempo); });

    // Has to come after every control is made, because it ends in placeControls, which moves them
    // all.
    buildTrackCaptions();
    m_surface->setMinimumSize(kClassicWidth, kClassicHeight);
    // The first run opens at the main window's size exactly, whatever height the menu bar
    // takes: the layout holds the window to its surface's size until it is shown.
    if (!ComposerSettings().contains("window/geometry"))
        layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// Does nothing while the track count is unchanged. m_shownTracks starts at -1, so the first call
// always builds the captions.
void ComposerWindow::buildTrackCaptions()
{
    const std::int32_t tracks = model().trackCount();
    if (tracks == m_shownTracks)
        return;
    m_shownTracks = tracks;
    for (QLabel* label : trackCaptions)
        delete label;
    for (QLabel* label : patchCaptions)
        delete label;
    // The vectors still hold pointers to the deleted labels, so they are emptied before anything
    // walks them again.
    trackCaptions.clear();
    patchCaptions.clear();
    const QFont captionFont = CaptionFont();
    // Runs one past the last track for the effects row: six tracks give indexes 0 to 6, and index
    // 6 is "Multi-Track".
    for (std::int32_t i = 0; i <= tracks; ++i) {
        const bool effects = i == tracks;
        QLabel* track = MakeLabel(m_surface, QString("Label1_%1").arg(i), QRect(),
            effects ? QString("Multi-Track") : QString("Track %1").arg(i + 1), captionFont);
        QLabel* patch = MakeLabel(m_surface, QString("Label2_%1").arg(i), QRect(),
            effects ? QString("F-X") : QString("INSTRUMENT"), captionFont,
            Qt::AlignRight | Qt::AlignTop);
        // Six colours serve any number of tracks by turns: index 6, "Track 7", has the colour of
        // "Track 1".
        const QRgb colour
            = effects ? kEffectsCaptionColour : kTrackColours[static_cast<std::size_t>(i) % 6];
        SetTextColour(track, colour);
        SetTextColour(patch, colour);
        track->installEventFilter(this);
        patch->installEventFilter(this);
        // A child added to a window already on screen stays hidden until it is shown, which
        // matters when the track count changes later.
        track->show();
        patch->show();
        trackCaptions.push_back(track);
        patchCaptions.push_back(patch);
    }
    // The piano stands above the scroll bar it overlaps by a row.
    Piano->raise();
    // The new row count moves everything below the grid, so all the places are worked out again.
    placeControls();
}

// Works out every place afresh from the track count and the surface's width, so it can be called
// at any time once the controls exist.
void ComposerWindow::placeControls()
{
    const std::int32_t rows = model().trackCount() + 1;
    // Six tracks make 7 rows and a shift of 0; eight make 9 rows and push the lower controls down
    // by two pitches. Fewer than six give a negative shift and pull them up.
    const int dy = kGridPitchY * (rows - kClassicRows); // what more rows push down
    const int width = std::max(m_surface->width(), kClassicWidth);
    // At the classic width, 576 - 116 - 4 - 1 leaves 455 pixels to divide by the column pitch. The
    // division drops a partly visible column, and the count does not go below Module1::kColumns
    // however narrow the window is.
    m_columns = std::max<std::int32_t>(
        Module1::kColumns, (width - kGridLeft - kRightMargin - 1) / kGridPitchX);
    const GridArea area = GridAreaOf(m_columns, rows);
    const QSize grid = GridControlSize(area);
    m_surface->setMinimumSize(kClassicWidth, kClassicHeight + dy);

    Ruler->setGeometry(kGridLeft - 2, 0, grid.width(), 17);
    Tracker->setGeometry(QRect(QPoint(kGridLeft, kGridTop), grid));
    // A new picture is allocated only when the size differs. Its pixels start out undefined, so
    // the FullRedraw at the end is needed to fill it.
    if (Tracker->image.size() != QSize(area.width, area.height))
        Tracker->image = QImage(area.width, area.height, QImage::Format_RGB32);
    TrackPos->setGeometry(kGridLeft, 184 + dy, grid.width(), 17);
    // A page is one step less than what is visible, so one column stays in sight: with 16 columns
    // a page moves 15 steps.
    TrackPos->setPageStep(m_columns - 1);

    // The last caption pair belongs to the effects row, which needs a wider caption and has its
    // "F-X" label 3 pixels higher in the row.
    for (std::size_t i = 0; i < trackCaptions.size(); ++i) {
        const int top = kGridPitchY * static_cast<int>(i);
        const bool effects = i + 1 == trackCaptions.size();
        trackCaptions[i]->setGeometry(8, 16 + top, effects ? 65 : 45, 13);
        patchCaptions[i]->setGeometry(8, effects ? 24 + top : 27 + top, 105, 17);
    }
    const std::array<QRect, 4> captions { QRect(8, 176 + dy, 40, 13), QRect(8, 208 + dy, 27, 13),
        QRect(8, 240 + dy, 40, 13), QRect(8, 272 + dy, 39, 13) };
    for (std::size_t i = 0; i < captions.size(); ++i)
        m_fieldCaptions[i]->setGeometry(captions[i]);
    Text4->setGeometry(8, 192 + dy, 49, 17);
    Text1->setGeometry(8, 224 + dy, 49, 17);
    Text2->setGeometry(8, 256 + dy, 49, 17);
    Text3->setGeometry(8, 288 + dy, 49, 19);
    Label4->setGeometry(64, 192 + dy, 41, 17);
    octaveCaption->setGeometry(64, 204 + dy, 505, 17);
    OctaveSel->setGeometry(64, 216 + dy, 506, 17);
    Piano->setGeometry(QRect(QPoint(64, 232 + dy), Piano->image.size()));

    // The editor learns the new count before the scroll bar, ruler and grid are updated. It is
    // told only when the count differs, so a change of height alone sends no change.
    if (model().visibleSteps() != m_columns)
        m_editor.setVisibleSteps(m_columns);
    updateScrollBar();
    updateRuler();
    FullRedraw();
}

bool ComposerWindow::eventFilter(QObject* watched, QEvent* event)
{
    // False lets the surface handle its own resize event as well.
    if (watched == m_surface && event->type() == QEvent::Resize) {
        placeControls();
        return false;
    }
    // filterInput has the first say; an event it takes goes no further.
    return filterInput(watched, event) || QMainWindow::eventFilter(watched, event);
}

void ComposerWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A window can be shown more than once; focus and first placing are for the first time only.
    if (!m_placed) {
        m_placed = true;
        Tracker->setFocus();
        // The first run stands where the main window does, its surface the main window's
        // size whatever the menu bar's height; later ones as they were left.
        if (layout()->sizeConstraint() == QLayout::SetFixedSize) {
            // Shown at that size, it may grow from there.
            QTimer::singleShot(0, this, [this] {
                // Put off until the event loop runs again, so the window is first shown at the
                // fixed size and only then released.
                layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
                // The fixed size left its limits on the window itself, and changing the constraint
                // does not lift the upper one, so both are reset by hand.
                setMinimumSize(0, 0);
                setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            });
            PlaceFrameAtTopLeft(this);
        }
    }
}

void ComposerWindow::restoreSettings()
{
    const QSettings settings = ComposerSettings();
    // Nothing is stored before the first clean close, and the window then keeps the size its
    // layout gives it.
    if (const QByteArray geometry = settings.value("window/geometry").toByteArray();
        !geometry.isEmpty())
        restoreGeometry(geometry);
    // A changed value updates the octave caption through valueChanged. A stored 0 is no change, so
    // the caption keeps the "Octave 0-2" it was made with; a value outside 0 to 5 is brought into
    // range by the bar.
    OctaveSel->setValue(settings.value("keyboard/octave", 0).toInt());
}

void ComposerWindow::saveSettings() const
{
    QSettings settings = ComposerSettings();
    settings.setValue("window/geometry", saveGeometry());
    settings.setValue("keyboard/octave", OctaveSel->value());
}

// Empty when no folder was stored under this key yet, so callers need a folder of their own to
// fall back on.
QString ComposerWindow::lastFolder(const QString& key) const
{
    return ComposerSettings().value("folders/" + key).toString();
}

void ComposerWindow::keepFolder(const QString& key, const QString& file) const
{
    // Stores the folder, not the file: "/songs/a.bin" kept under "output" is stored as "/songs".
    ComposerSettings().setValue("folders/" + key, QFileInfo(file).absolutePath());
}

void ComposerWindow::closeEvent(QCloseEvent* event)
{
    emit stopRequested();
    // The session ends (SIGTERM at shutdown, SIGHUP when the terminal goes): nobody is there
    // to answer, so the song goes to its recovery copy at once, which the next start offers.
    const int signal = property(kClosingSignal).toInt();
    // A close by the user leaves the property unset, which reads as 0 and matches neither signal.
    // An unmodified song also takes the ordinary way below.
    if ((signal == SIGTERM || signal == SIGHUP) && isModified()) {
        // The copy is written right here, so a write still waiting on the timer would only repeat
        // it.
        m_recoveryTimer.stop();
        writeRecoveryCopy();
        // Both must hold for the copy to be on disk: the store is open and the last write reported
        // no problem. Otherwise the close goes on to the question below, as the song would be lost
        // without it.
        if (m_recovery && m_recoveryProblem.isEmpty()) {
            saveSettings();
            event->accept();
            return; // the copy stays for the next start
        }
    }
    // Refusing keeps the window open with its timer and store untouched, so copies go on being
    // written; playback has already been stopped.
    if (!mayDropSong("closing")) {
        event->ignore();
        return;
    }
    saveSettings();
    event->accept();
    // Stopped before the store closes: a late timeout would find m_recovery still set and write to
    // a closed store.
    m_recoveryTimer.stop();
    // Null when no store was ever opened, for instance when no data folder could be named.
    if (m_recovery)
        m_recovery->close();
}
