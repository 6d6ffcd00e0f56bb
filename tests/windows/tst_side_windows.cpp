// The instrument editor and the effects screens: every control at its place with its caption
// and font, Form4's width toggle, and the instrument editor closing without keeping anything.

#include "windows/fonts.h"
#include "windows/form3.h"
#include "windows/form4.h"
#include "windows/form5.h"
#include "windows/instrument.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <map>
#include <memory>

namespace {

// The caller owns the returned window. A name that is not one of the first three gives a Form5, so
// a misspelt name in a table does not fail here but in the comparisons that follow.
QWidget* NewWindow(const QString& name)
{
    if (name == "Instrument")
        return new Instrument;
    if (name == "Form3")
        return new Form3;
    if (name == "Form4")
        return new Form4;
    return new Form5;
}

// The area that a window's layout positions refer to.
QWidget* ClientArea(QWidget* window)
{
    // The instrument editor has a menu bar above its controls, so its positions count from a
    // separate widget below the bar; the other forms hold their controls directly.
    if (auto* instrument = dynamic_cast<Instrument*>(window))
        return instrument->clientArea();
    return window;
}

// Gives the visible text of a control whatever its class, so the table needs one caption column.
// Check boxes and push buttons are both handled as QAbstractButton. A class not listed, such as
// the QListWidget of Form4, gives an empty text, and its row expects exactly that.
QString CaptionOf(const QWidget* control)
{
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (auto* frame = qobject_cast<const QGroupBox*>(control))
        return frame->title();
    if (auto* field = qobject_cast<const QLineEdit*>(control))
        return field->text();
    if (auto* text = qobject_cast<const QPlainTextEdit*>(control))
        return text->toPlainText();
    if (auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    return {};
}

// One expected control, as a line of the layout table. The kind is a class name tested with
// inherits(), so a subclass of it passes too.
struct Row {
    const char* window;
    QString name;
    const char* kind;
    QString parent; // empty: the client area
    QRect rect; // size 0 x 0: fits its content
    QString caption;
    const char* family;
    bool bold;
};

void AddRow(const Row& row)
{
    // The row gets a name like "Form5/Text1", because the same control name occurs in several
    // windows. The values must be streamed in the order in which everyControlAsLaidOut_data adds
    // its columns.
    QTest::newRow(qPrintable(QString::fromLatin1(row.window) + '/' + row.name))
        << QString::fromLatin1(row.window) << row.name << QString::fromLatin1(row.kind)
        << row.parent << row.rect << row.caption << QString::fromLatin1(row.family) << row.bold;
}

constexpr const char* kSans = "MS Sans Serif";
constexpr const char* kMono = "Courier New";
constexpr const char* kComic = "Comic Sans MS";

// Builds the name of a control that is one of a numbered group: "Text1" and 2 give "Text1_2".
QString Indexed(const char* name, int i)
{
    return QString::fromLatin1(name) + '_' + QString::number(i);
}

void AddInstrumentRows()
{
    // Row r (0-based) of the operator columns: its caption's label index and its control.
    const struct {
        const char* caption;
        // The index in the label's name, which does not always follow the rows: "Amplitude
        // Modulation" is the sixth row but has label 6, and "1st Decay Rate" after it has label 5.
        int label;
        const char* control;
    } rows[] = {
        { "Detune", 0, "Text1" },
        { "Multiple", 1, "Text2" },
        { "Total Level", 2, "Text3" },
        { "Rate Scaling", 3, "Text4" },
        { "Attack Rate", 4, "Text5" },
        { "Amplitude Modulation", 6, "Check1" },
        { "1st Decay Rate", 5, "Text7" },
        { "2nd Decay Rate", 7, "Text8" },
        { "Sub Total Level", 8, "Text9" },
        { "Release Rate", 9, "Text10" },
        { "SSG-EG (Keep 0)", 10, "Text11" },
    };
    for (int r = 0; r < 11; ++r) {
        // Rows are 24 pixels apart from 16 down to 256. The same y serves the caption in the
        // client area and the field in its frame, because the frames start at the top of the
        // client area.
        const int y = 16 + 24 * r;
        AddRow({ "Instrument", Indexed("Label1", rows[r].label), "QLabel", "", { 0, y, 130, 13 },
            rows[r].caption, kSans, true });
        for (int n = 0; n < 4; ++n) {
            // The field belongs to the frame of its operator, so its x of 8 counts from the
            // frame's left edge. Row 5, amplitude modulation, is the one row with a check box
            // instead of a text field.
            const QString frame = Indexed("Frame1", n);
            if (r == 5)
                AddRow({ "Instrument", Indexed("Check1", n), "QCheckBox", frame, { 8, y, 41, 17 },
                    "ON", kSans, false });
            else
                AddRow({ "Instrument", Indexed(rows[r].control, n), "QLineEdit", frame,
                    { 8, y, 41, 19 }, "0", kComic, false });
        }
    }
    // The frames start at x 136, 200, 264 and 328. Each is 57 wide, which leaves 7 pixels between
    // them, and the last one ends before the channel captions at 392.
    for (int n = 0; n < 4; ++n)
        AddRow({ "Instrument", Indexed("Frame1", n), "QGroupBox", "", { 136 + 64 * n, 0, 57, 281 },
            QStringLiteral("OP%1").arg(n + 1), kSans, false });
    const struct {
        const char* caption;
        int label;
        const char* control;
        // Given for each entry, though the step is 24 here as well: the order on the screen is
        // neither that of the labels nor that of the controls.
        int y;
    } channel[] = {
        { "Algorithm", 16, "Text6", 16 },
        { "AM Sensitivity", 11, "Text12", 40 },
        { "FM Sensitivity", 12, "Text13", 64 },
        { "Feedback", 13, "Text14", 88 },
        { "Left Channel", 14, "Check2", 112 },
        { "Right Channel", 15, "Check3", 136 },
    };
    for (const auto& c : channel) {
        AddRow({ "Instrument", Indexed("Label1", c.label), "QLabel", "", { 392, c.y, 84, 13 },
            c.caption, kSans, true });
        // The first letter of the control's name chooses the kind: 'C' for the "Check" boxes,
        // otherwise a "Text" field.
        if (c.control[0] == 'C')
            AddRow({ "Instrument", c.control, "QCheckBox", "", { 480, c.y, 41, 17 }, "ON", kSans,
                false });
        else
            AddRow({ "Instrument", c.control, "QLineEdit", "", { 480, c.y, 41, 19 }, "0", kComic,
                false });
    }
    AddRow({ "Instrument", "Label1_17", "QLabel", "", { 400, 176, 120, 13 }, "Instrument Name",
        kSans, true });
    AddRow({ "Instrument", "Text15", "QLineEdit", "", { 392, 192, 129, 19 }, "My Name", kMono,
        false });
    AddRow({ "Instrument", "Command1", "QPushButton", "", { 400, 256, 57, 25 }, "Cancel", kSans,
        false });
    AddRow(
        { "Instrument", "Command2", "QPushButton", "", { 464, 256, 57, 25 }, "OK", kSans, false });
}

void AddForm4Rows()
{
    AddRow({ "Form4", "List1", "QListWidget", "", { 0, 0, 313, 312 }, "", kMono, false });
    // The edit pane starts at x 316, just right of the list, which ends at 313. A narrow window
    // therefore hides it, and form4WidthToggle relies on this.
    AddRow({ "Form4", "Text1", "QPlainTextEdit", "", { 316, 0, 249, 345 }, "Text1", kMono, false });
    AddRow({ "Form4", "Command3", "QPushButton", "", { 0, 316, 97, 25 }, "Insert Into Play", kSans,
        false });
    AddRow({ "Form4", "Command4", "QPushButton", "", { 104, 316, 73, 25 }, "Add New F-X", kSans,
        false });
    AddRow(
        { "Form4", "Command2", "QPushButton", "", { 184, 316, 65, 25 }, "Delete", kSans, false });
    AddRow(
        { "Form4", "Command1", "QPushButton", "", { 256, 316, 57, 25 }, "Edit >>", kSans, false });
}

void AddForm5Rows()
{
    // A size of 0 x 0 is the sign for "as large as the content needs"; the test then compares with
    // sizeHint() instead of a fixed size.
    const QRect fits(0, 0, 0, 0);
    // Moves the empty rectangle and keeps its size of 0 x 0, so position and sign travel in one
    // QRect.
    auto at = [&](int x, int y) { return fits.translated(x, y); };
    AddRow({ "Form5", "Label1_0", "QLabel", "", at(8, 8), "Select F-X Type:", kSans, false });
    AddRow({ "Form5", "Combo1", "QComboBox", "", { 96, 8, 249, 21 }, "Combo1", kSans, true });
    AddRow({ "Form5", "Label1_3", "QLabel", "", at(8, 32), "Enter a Name:", kSans, false });
    AddRow({ "Form5", "Text2", "QLineEdit", "", { 96, 32, 249, 19 }, "Text2", kSans, true });
    AddRow({ "Form5", "Frame1", "QGroupBox", "", { 0, 56, 353, 65 }, "DAC Sample", kSans, false });
    // With a parent named, the position counts from that frame: this label lies at 8, 16 inside
    // Frame1, which is 8, 72 in the window.
    AddRow({ "Form5", "Label1_1", "QLabel", "Frame1", at(8, 16), "FileName:", kSans, false });
    AddRow({ "Form5", "Text1", "QLineEdit", "Frame1", { 64, 16, 249, 19 }, "Text1", kSans, false });
    AddRow(
        { "Form5", "Command1", "QPushButton", "Frame1", { 320, 16, 25, 17 }, "...", kSans, false });
    AddRow({ "Form5", "Label1_2", "QLabel", "Frame1", at(8, 40), "Sample Size:", kSans, false });
    // The frames are stacked with an overlap of one pixel: Frame1 covers 56 to 120, and this one
    // starts at 120.
    AddRow({ "Form5", "Frame2", "QGroupBox", "", { 0, 120, 353, 89 }, "PSG Noise", kSans, false });
    AddRow({ "Form5", "Check2", "QCheckBox", "Frame2", { 8, 16, 129, 17 }, "Periodic / White Noise",
        kSans, false });
    AddRow({ "Form5", "Check1", "QCheckBox", "Frame2", { 184, 16, 153, 17 },
        "Use Tone 3 For Shift Rate", kSans, false });
    AddRow(
        { "Form5", "Label1_5", "QLabel", "Frame2", at(8, 40), "Tone 3 Frequency:", kSans, false });
    AddRow({ "Form5", "Text4", "QLineEdit", "Frame2", { 104, 40, 65, 19 }, "Text4", kSans, false });
    AddRow({ "Form5", "Label1_4", "QLabel", "Frame2", at(184, 40), "Shift Rate:", kSans, false });
    AddRow(
        { "Form5", "Text3", "QLineEdit", "Frame2", { 240, 40, 105, 19 }, "Text3", kSans, false });
    AddRow(
        { "Form5", "Label1_6", "QLabel", "Frame2", at(8, 64), "Noise Attenuation:", kSans, false });
    AddRow({ "Form5", "Text5", "QLineEdit", "Frame2", { 104, 64, 65, 19 }, "Text5", kSans, false });
    AddRow(
        { "Form5", "Frame3", "QGroupBox", "", { 0, 208, 353, 89 }, "PSG Sequence", kSans, false });
    AddRow({ "Form5", "Frame4", "QGroupBox", "", { 0, 296, 353, 105 }, "Instrument Patcher", kSans,
        false });
    AddRow({ "Form5", "Frame5", "QGroupBox", "", { 0, 400, 353, 97 }, "Assembly Language Module",
        kSans, false });
}

void AddForm3Rows()
{
    // The line break at the end belongs to the expected text, as toPlainText() returns it too.
    AddRow({ "Form3", "Text1", "QPlainTextEdit", "", { 8, 8, 233, 297 },
        "Word    Track    Key    Delay\n", kMono, false });
    AddRow({ "Form3", "Command1", "QPushButton", "", { 192, 312, 49, 17 }, "OK", kSans, false });
}

} // namespace

// The layout table looks at windows that are shared and never shown, since its many rows only read
// from them. The tests that show, click or type make windows of their own, so they cannot disturb
// the table.
class TestSideWindows : public QObject {
    Q_OBJECT

    // One window of each kind, made once for the layout table.
    std::map<QString, std::unique_ptr<QWidget>> m_windows;

    QWidget* Window(const QString& name)
    {
        // The first request for a name creates an empty entry, which is filled below; later ones
        // get the same window. The map keeps ownership, so callers must not delete the result.
        auto& window = m_windows[name];
        if (!window)
            window.reset(NewWindow(name));
        return window.get();
    }

private slots:
    // Has to come before the first window: sizes taken from sizeHint() depend on the font that a
    // family name resolves to.
    void initTestCase() { InstallFontSubstitutes(); }
    void cleanupTestCase() { m_windows.clear(); }

    void everyControlAsLaidOut_data()
    {
        // The columns stand in the order in which AddRow streams the members of Row; both have to
        // be changed together.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("bold");
        AddInstrumentRows();
        AddForm4Rows();
        AddForm5Rows();
        AddForm3Rows();
    }
    void everyControlAsLaidOut()
    {
        QFETCH(QString, window);
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, parent);
        QFETCH(QRect, rect);
        QFETCH(QString, caption);
        QFETCH(QString, family);
        QFETCH(bool, bold);
        QWidget* client = ClientArea(Window(window));
        // Searching for all matches instead of the first catches a name used twice as well as one
        // that is missing, and it makes front() valid afterwards.
        const QList<QWidget*> found = client->findChildren<QWidget*>(name);
        QCOMPARE(found.size(), 1);
        QWidget* control = found.front();
        QVERIFY2(control->inherits(qPrintable(kind)), control->metaObject()->className());
        // An empty parent in the table means the client area itself. A control in the wrong frame
        // fails here even if it looks right on the screen.
        QCOMPARE(control->parentWidget(),
            parent.isEmpty() ? client : client->findChild<QWidget*>(parent));
        // The sign for "fits its content": the position is fixed, but the size depends on the font
        // and is compared with what the control asks for.
        if (rect.size().isNull()) {
            QCOMPARE(control->pos(), rect.topLeft());
            QCOMPARE(control->size(), control->sizeHint());
        } else {
            QCOMPARE(control->geometry(), rect);
        }
        QCOMPARE(CaptionOf(control), caption);
        // This is the family as requested, for example "MS Sans Serif", and not the substitute it
        // is drawn with.
        QCOMPARE(control->font().family(), family);
        // One size for all controls in the table: 8.25 points are 11 pixels.
        QCOMPARE(control->font().pixelSize(), 11);
        QCOMPARE(control->font().bold(), bold);
        if (auto* check = qobject_cast<QCheckBox*>(control))
            QVERIFY(!check->isChecked());
    }

    void windows_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QSize>("clientSize");
        // The size is that of the client area without the menu bar, which is why the test asks
        // ClientArea() and not the window.
        QTest::newRow("Instrument") << "Instrument"
                                    << "Instument Editor" << QSize(528, 287);
        // Form4's width is set as an outer width, so its client width depends on the frame.
        QTest::newRow("Form4") << "Form4"
                               << "F-X Manager" << QSize(0, 343);
        QTest::newRow("Form5") << "Form5"
                               << "Add F-X" << QSize(357, 511);
        QTest::newRow("Form3") << "Form3"
                               << "Structured Format" << QSize(245, 332);
    }
    // Fixed tool windows: a narrow title bar with a close box only, no taskbar entry, placed
    // where the window system places new windows.
    void windows()
    {
        QFETCH(QString, window);
        QFETCH(QString, title);
        QFETCH(QSize, clientSize);
        const std::unique_ptr<QWidget> w(NewWindow(window));
        // Taken before showing, for the comparison that follows.
        const QPoint unplaced = w->pos();
        w->show();
        // Showing it chooses no place of the program's own; the window system may move it later.
        QCOMPARE(w->pos(), unplaced);
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCOMPARE(w->windowTitle(), title);
        const Qt::WindowFlags flags = w->windowFlags();
        // The mask strips the hint bits and leaves the window type, which is compared as a whole
        // because Qt::Tool shares bits with other types.
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        // A width of 0 in the table means that the width is not checked here; form4WidthToggle
        // checks the outer width of that window.
        if (clientSize.width() == 0)
            QCOMPARE(ClientArea(w.get())->height(), clientSize.height());
        else
            QCOMPARE(ClientArea(w.get())->size(), clientSize);
        // Equal limits are how a fixed size shows: the user cannot drag the window larger or
        // smaller.
        QCOMPARE(w->minimumSize(), w->maximumSize());
    }

    // The instrument editor's captions are right-aligned: each one's text ends at its label's
    // right edge, next to the column of fields, and fits inside the label.
    void instrumentCaptionsEndAtTheRightEdge()
    {
        Instrument window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget* client = window.clientArea();
        // The check works on drawn pixels, since the alignment set on a label does not tell
        // whether its text is cut off.
        const QImage shot = client->grab().toImage();
        // A pixel above the first caption, which starts at y 16, and left of the first frame at x
        // 136, so it shows plain background.
        const QColor ground = shot.pixelColor(2, 2);
        for (int i = 0; i <= 17; ++i) {
            const auto* label = client->findChild<QLabel*>(Indexed("Label1", i));
            QVERIFY(label);
            // The labels are direct children of the client area, so their geometry can be used as
            // coordinates in the picture.
            const QRect box = label->geometry();
            int first = -1;
            int last = -1;
            // Going column by column from the left, the first pixel that differs gives the left
            // end of the text and the latest one its right end.
            for (int x = box.left(); x <= box.right(); ++x)
                for (int y = box.top(); y <= box.bottom(); ++y)
                    if (shot.pixelColor(x, y) != ground) {
                        if (first < 0)
                            first = x;
                        last = x;
                    }
            const QString where = label->text() + ": ink from x " + QString::number(first) + " to "
                + QString::number(last);
            // Text that touches the left edge is probably cut off there. A label without any drawn
            // text fails too, because first is then still -1.
            QVERIFY2(first > box.left(), qPrintable(where));
            // Allows up to two empty columns after the last letter: a label from 0 to 129 needs
            // its last drawn pixel at 127 or later.
            QVERIFY2(last >= box.right() - 2, qPrintable(where));
        }
    }

    void instrumentMenu()
    {
        Instrument window;
        QCOMPARE(window.mnuFile->title(), QStringLiteral("File"));
        // The whole list is compared: a window without a patch has these three commands and no
        // submenu of built-in patches.
        QCOMPARE(window.mnuFile->actions(),
            (QList<QAction*> { window.mnuOpen, window.mnuSave, window.mnuSaveAs }));
        QCOMPARE(window.mnuOpen->text(), QStringLiteral("Open Instrument"));
        QCOMPARE(window.mnuSave->text(), QStringLiteral("Save Instrument"));
        QCOMPARE(window.mnuSaveAs->text(), QStringLiteral("Save Instrument As..."));
        window.show();
        // The menu bar gets its height when the window is laid out, so the positions are read
        // after showing.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The client area starts right below the menu bar.
        QCOMPARE(window.clientArea()->y(), window.menuBar->height());
        // Without this the line above would also hold for a bar of height 0 with the client area
        // at the top.
        QVERIFY(window.menuBar->height() > 0);
    }

    void effectsListAndKinds()
    {
        Form4 manager;
        const auto* list = manager.findChild<QListWidget*>("List1");
        QStringList rows;
        for (int i = 0; i < list->count(); ++i)
            rows << list->item(i)->text();
        // The column headings are an ordinary first item of the list, so the effects start at row
        // 1.
        QCOMPARE(rows,
            QStringList({ "ID   Type    Track  Name", "0    DAC     6      Drum Hard Hit",
                "1    PSG     -      Some Stupid Sequence", "2    PATCH   1      Citar",
                "3    PSG     -      White Noise On", "4    PSG     -      White Noise Off" }));
        Form5 form;
        const auto* combo = form.findChild<QComboBox*>("Combo1");
        // The layout table expects the text "Combo1", which is not among the kinds below; an
        // editable box can show such a text of its own.
        QVERIFY(combo->isEditable());
        QStringList kinds;
        for (int i = 0; i < combo->count(); ++i)
            kinds << combo->itemText(i);
        QCOMPARE(kinds,
            QStringList({ "DAC Sample", "PSG Noise", "PSG Sequence", "YM2612 Instrument Patch",
                "Custom Assembly Module" }));
    }

    // Edit >> widens the window to show the edit pane, Close >> narrows it again; only the
    // exact captions act, and the height never changes.
    void form4WidthToggle()
    {
        Form4 manager;
        manager.show();
        QVERIFY(QTest::qWaitForWindowExposed(&manager));
        // The outer height before the first click, against which both widths are compared later.
        const int height = manager.frameGeometry().height();
        auto* button = manager.Command1;
        // A window manager answers each resize late; the width counts once it has settled.
        const auto settlesAt = [&](int width) {
            // Waits until the width is reached; the pause and the second comparison then catch a
            // late answer that changes it again. A failure in here leaves the lambda, and the test
            // goes on to its next line.
            QTRY_COMPARE(manager.frameGeometry().width(), width);
            QTest::qWait(50);
            QCOMPARE(manager.frameGeometry().width(), width);
        };
        settlesAt(319);
        QCOMPARE(button->text(), QStringLiteral("Edit >>"));

        QTest::mouseClick(button, Qt::LeftButton);
        settlesAt(572);
        QCOMPARE(button->text(), QStringLiteral("Close >>"));
        QCOMPARE(manager.frameGeometry().height(), height);
        const QWidget* pane = manager.findChild<QWidget*>("Text1");
        // The pane is 345 high but the client area 343, so its last two rows lie outside at any
        // width and are left out of the comparison.
        QVERIFY(manager.rect().contains(pane->geometry().adjusted(0, 0, 0, -2)));

        QTest::mouseClick(button, Qt::LeftButton);
        settlesAt(319);
        QCOMPARE(button->text(), QStringLiteral("Edit >>"));
        QCOMPARE(manager.frameGeometry().height(), height);
        // The list and the buttons show in full; of the pane at most a sliver of its border
        // shows where the frame is thinner than 2 pixels a side.
        for (const char* name : { "List1", "Command1", "Command2", "Command3", "Command4" }) {
            const QWidget* control = manager.findChild<QWidget*>(name);
            QVERIFY(manager.rect().contains(control->geometry()));
        }
        // The pane starts at 316. With an outer width of 319 and a frame of one pixel a side the
        // client area is 317 wide, and one column of the pane shows.
        QVERIFY(manager.width() - pane->x() <= 2);

        // The button's caption is what tells the handler which way to go. With "Edit", which is
        // neither of the two texts, a click must change neither width nor caption.
        button->setText("Edit");
        QTest::mouseClick(button, Qt::LeftButton);
        settlesAt(319);
        QCOMPARE(button->text(), QStringLiteral("Edit"));
    }

    void instrumentClosesAndKeepsNothing_data()
    {
        QTest::addColumn<int>("way");
        // The caption of the button whose clicked signal is expected, also when a key caused it;
        // empty for the close box, which must not press one.
        QTest::addColumn<QString>("pressed");
        QTest::newRow("OK") << 0 << "OK";
        QTest::newRow("Cancel") << 1 << "Cancel";
        QTest::newRow("Enter in a field presses OK") << 2 << "OK";
        QTest::newRow("Esc presses Cancel") << 3 << "Cancel";
        QTest::newRow("close box") << 4 << "";
    }
    void instrumentClosesAndKeepsNothing()
    {
        QFETCH(int, way);
        QFETCH(QString, pressed);
        // On the heap, as the window deletes itself on closing, and held by a QPointer so that the
        // test can see it happen.
        QPointer<Instrument> window = new Instrument;
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QString clicked;
        // Records which button reported a click. The caption is copied while the button still
        // exists, so it can be compared after the window is gone.
        for (QPushButton* button : { window->Command1, window->Command2 })
            connect(button, &QPushButton::clicked, this,
                [&clicked, button] { clicked = button->text(); });
        auto* field = window->findChild<QLineEdit*>("Text3_2");
        field->setFocus();
        QTest::keyClicks(field, "-12x");
        // The typed text is added behind the initial "0" and stays as it is: without a patch to
        // edit, the field takes letters and signs.
        QCOMPARE(field->text(), QStringLiteral("0-12x"));
        window->findChild<QCheckBox*>("Check1_1")->setChecked(true);
        window->findChild<QLineEdit*>("Text15")->setText("");

        switch (way) {
        case 0:
            QTest::mouseClick(window->Command2, Qt::LeftButton);
            break;
        case 1:
            QTest::mouseClick(window->Command1, Qt::LeftButton);
            break;
        case 2:
            // Sent to the window rather than the field, so that the key passes through the focus
            // widget and reaches the window's handling of Enter, as a real one does.
            QTest::keyClick(window->windowHandle(), Qt::Key_Return);
            break;
        case 3:
            QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
            break;
        default:
            window->close();
        }
        // The click is delivered before the simulated event returns, so this needs no waiting,
        // unlike the deletion below.
        QCOMPARE(clicked, pressed);
        // The window deletes itself, and with it what was typed.
        QTRY_VERIFY(window.isNull());

        // A second window must show the initial texts again, which proves that the edits were not
        // kept anywhere shared between windows.
        Instrument fresh;
        QCOMPARE(fresh.findChild<QLineEdit*>("Text3_2")->text(), QStringLiteral("0"));
        QVERIFY(!fresh.findChild<QCheckBox*>("Check1_1")->isChecked());
        QCOMPARE(fresh.findChild<QLineEdit*>("Text15")->text(), QStringLiteral("My Name"));
    }
};

QTEST_MAIN(TestSideWindows)
#include "tst_side_windows.moc"
