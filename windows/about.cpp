#include "windows/about.h"

#include "windows/centring.h"
#include "windows/control_table.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>

namespace {

constexpr FontRequest kTitleFont { "Arial", 26.25, true };
constexpr FontRequest kBetaFont { "Arial", 26.25, true, true };
constexpr std::int32_t kWidth = 436;
constexpr std::int32_t kHeight = 223;

// The labels have no size: they fit their text. "v1.87" takes the system's button-text
// colour, set below.
const ControlRow kAboutLayout[] = {
    { "Label1", ControlKind::Label, "", { 8, 0, 0, 0 }, "Tarnvel", kTitleFont, Qt::AlignLeft,
        QColor(255, 0, 0) },
    { "Label2", ControlKind::Label, "", { 8, 32, 0, 0 }, "Ombrix", kTitleFont, Qt::AlignLeft,
        QColor(0, 192, 0) },
    { "Label3", ControlKind::Label, "", { 152, 32, 0, 0 }, "v1.87", kTitleFont },
    { "Label4", ControlKind::Label, "", { 40, 96, 0, 0 }, "Beta 1 :D!!", kBetaFont, Qt::AlignLeft,
        QColor(255, 255, 0) },
    { "Command1", ControlKind::Button, "", { 48, 176, 169, 25 }, "Can't Touch This!" },
    { "Image1", ControlKind::Image, "", { 248, 8, 181, 197 }, "" },
};

} // namespace

about::about(QWidget* mainWindow)
    // A tool window stays out of the taskbar; the main window as parent makes it modal to it.
    : QDialog(mainWindow, Qt::Tool | Qt::FramelessWindowHint)
    , m_mainWindow(mainWindow)
{
    setFixedSize(kWidth, kHeight);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(192, 192, 255));
    setPalette(palette);
    setAutoFillBackground(true);

    BuildControls(this, kAboutLayout);
    ControlNamed<QLabel>(this, "Label3")->setForegroundRole(QPalette::ButtonText);
    Image1 = ControlNamed<QLabel>(this, "Image1");
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setPixmap(QPixmap(":/about.jpg"));
    Image1->setToolTip("No No No, This is not PhotoShop (TM)");
    Command1 = ControlNamed<QPushButton>(this, "Command1");
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    Form_Load();
}

void about::Form_Load()
{
    if (!m_mainWindow)
        return;
    const QRect owner = m_mainWindow->frameGeometry();
    const TopLeft place
        = CentreOver({ owner.left(), owner.top(), owner.width(), owner.height() }, kWidth, kHeight);
    // An explicit move also keeps the toolkit from placing the box by its own rule.
    m_place = QPoint(place.left, place.top);
    m_placed = true;
    move(m_place);
}

void about::Command1_Click() { close(); }

void about::Form_Deactivate() { close(); }

bool about::event(QEvent* event)
{
    // A window manager may pull a new window that stands partly off the screen back onto
    // it when it maps it; it honours a move of a mapped window, so the place is set once more.
    if (event->type() == QEvent::Move && m_placed && !m_placeRestored && pos() != m_place) {
        m_placeRestored = true;
        move(m_place);
    }
    if (event->type() == QEvent::WindowDeactivate) {
        // The new active window is already known here: one of ours closes the box; none
        // means the user switched to another application, and the box stays.
        const QWidget* now = QApplication::activeWindow();
        if (now && now != this)
            Form_Deactivate();
    }
    return QDialog::event(event);
}

void about::keyPressEvent(QKeyEvent* event)
{
    // Esc presses the button, as Enter does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Command1->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ShowAboutBox(QWidget* mainWindow)
{
    QPointer<about> box = new about(mainWindow);
    box->exec();
    delete box.data();
}
