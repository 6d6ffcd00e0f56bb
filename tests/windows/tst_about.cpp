// The About box: its look, where it opens, modality and the ways it closes.

#include "modal_helper.h"

#include "windows/about.h"
#include "windows/fonts.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

namespace {

// Compared exactly against grabbed pixels, so a box background even one step off in any channel
// fails layoutOfTheBox() and labels().
const QColor kBoxColour(192, 192, 255);

// A stand-in for the main window: a fixed window with a field that takes keys.
struct StandIn {
    QMainWindow window;
    // Made without a parent; setCentralWidget() in the constructor hands it to `window`, which
    // deletes it.
    QLineEdit* field = new QLineEdit;

    explicit StandIn(QPoint at)
    {
        window.setCentralWidget(field);
        window.setFixedSize(576, 332);
        window.show();
        // A failed check in here leaves the constructor only: the test is marked as failed, but
        // its function goes on with the object.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.move(at);
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
};

// Types through the window system, so that a modal box blocks the keys as it blocks a user.
void TypeInto(QWindow* window, const char* text)
{
    for (const char* c = text; *c; ++c)
        QTest::keyClick(window, *c);
}

// Counts exact matches only, so the blended edge pixels of smoothed text count for neither colour.
// QRect's bottom() and right() are the last row and column inside the rectangle, hence `<=`: top 5
// and height 10 give rows 5 to 14.
std::int32_t CountPixels(const QImage& image, const QRect& rect, const QColor& colour)
{
    std::int32_t count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += image.pixelColor(x, y) == colour ? 1 : 0;
    return count;
}

} // namespace

// Qt Test runs the private slots as tests, initTestCase() before the others. A slot named like a
// test plus `_data` supplies its rows, and the test runs once for each row, so the two names must
// change together.
class TestAbout : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        InstallFontSubstitutes();
        // The default palette draws button text in the window-text colour; a colour of its own
        // shows which of the two the version takes.
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::ButtonText, QColor(0, 0, 160));
        // Set for the whole program before any data function runs, so that labels_data() can read
        // the same colour back for the version's row.
        QApplication::setPalette(palette);
    }

    void opensModalBorderlessAndCentredOverTheMainWindowFrame_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::newRow("near the top-left") << QPoint(10, 20);
        QTest::newRow("far to the right and down") << QPoint(517, 301);
        QTest::newRow("partly off the screen") << QPoint(-300, -150);
    }
    void opensModalBorderlessAndCentredOverTheMainWindowFrame()
    {
        QFETCH(QPoint, at);
        StandIn main(at);
        // Read back from the window instead of worked out from `at`, so the expected centre holds
        // wherever the platform put the frame.
        const QRect owner = main.window.frameGeometry();
        QRect boxFrame;
        // The flags start as false because a QVERIFY that fails inside the lambda leaves only the
        // lambda; the checks after WhileModal() then fail too.
        bool modal = false;
        bool frameless = false;
        bool ownedByMain = false;
        const bool ran = WhileModal<about>([&] { ShowAboutBox(&main.window); },
            [&](about* box) {
                QVERIFY(QTest::qWaitForWindowExposed(box));
                // Copied out while the box is up, since it no longer exists when ShowAboutBox()
                // has returned.
                boxFrame = box->frameGeometry();
                modal = box->isModal();
                // Borderless, and a tool window, which keeps it out of the taskbar.
                frameless = box->windowFlags().testFlag(Qt::FramelessWindowHint)
                    && box->windowType() == Qt::Tool;
                ownedByMain = box->parentWidget() == &main.window;
            });
        QVERIFY(ran);
        QVERIFY(modal);
        QVERIFY(frameless);
        QVERIFY(ownedByMain);
        QCOMPARE(boxFrame.size(), QSize(436, 223));
        // Centred over the outer bounds; half a pixel goes right and down.
        const int dx = 2 * boxFrame.left() + boxFrame.width() - 2 * owner.left() - owner.width();
        // Twice the distance between the two centres, which keeps half pixels in whole numbers.
        // With an owner at top 20 and 332 high, the box of 223 belongs at 74.5: top 75 gives 150 +
        // 223 - 40 - 332 = 1 and passes, top 74 gives -1 and fails.
        const int dy = 2 * boxFrame.top() + boxFrame.height() - 2 * owner.top() - owner.height();
        QVERIFY2(dx == 0 || dx == 1, qPrintable(QString::number(dx)));
        QVERIFY2(dy == 0 || dy == 1, qPrintable(QString::number(dy)));
        // The box is gone once it has closed.
        QVERIFY(main.window.findChildren<about*>().isEmpty());
    }

    void closesOnItsButtonEnterAndEsc_data()
    {
        QTest::addColumn<int>("way");
        // The numbers select the branch in the test: 0 clicks, 1 and 2 press their keys, and
        // whatever else is left presses Esc. Qt has separate codes for Enter on the keypad and
        // Return on the main keys.
        QTest::newRow("click on the button") << 0;
        QTest::newRow("Enter") << 1;
        QTest::newRow("Return") << 2;
        QTest::newRow("Esc") << 3;
    }
    void closesOnItsButtonEnterAndEsc()
    {
        QFETCH(int, way);
        StandIn main({ 40, 40 });
        bool closed = false;
        bool openBefore = false;
        WhileModal<about>([&] { ShowAboutBox(&main.window); },
            [&](about* box) {
                box->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(box));
                // Without this a box that had closed by itself earlier would pass as closed by the
                // key or click.
                openBefore = box->isVisible();
                if (way == 0)
                    QTest::mouseClick(box->Command1, Qt::LeftButton);
                else
                    QTest::keyClick(box->windowHandle(),
                        way == 1       ? Qt::Key_Enter
                            : way == 2 ? Qt::Key_Return
                                       : Qt::Key_Escape);
                // Must be read inside the lambda: WhileModal() closes a box still open when the
                // lambda ends, so a later look would find it closed in every case.
                closed = !box->isVisible();
            });
        QVERIFY(openBefore);
        QVERIFY(closed);
    }

    void closesWhenAnotherWindowOfTheProgramBecomesActive()
    {
        StandIn main({ 40, 40 });
        bool openWhileActive = false;
        bool closed = false;
        WhileModal<about>([&] { ShowAboutBox(&main.window); },
            [&](about* box) {
                // The box has to be active first, or there would be no loss of activation for it
                // to react to.
                box->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(box));
                openWhileActive = box->isVisible();
                // A window of the box's own is one that its modality does not block, so it
                // can become active on every platform.
                QWidget other(box, Qt::Window);
                // `other` is a child of the box but lives on the stack. It is destroyed when the
                // lambda ends, which takes it off the box's list of children, so the box must
                // still exist then.
                other.resize(100, 100);
                other.show();
                QVERIFY(QTest::qWaitForWindowExposed(&other));
                other.activateWindow();
                QTRY_VERIFY(!box->isVisible());
                // Reached only when the wait above succeeded, as a timeout leaves the lambda.
                closed = true;
            });
        QVERIFY(openWhileActive);
        QVERIFY(closed);
    }

    void staysOpenWhenTheUserSwitchesToAnotherApplication()
    {
        StandIn main({ 40, 40 });
        bool openAfterSwitch = false;
        WhileModal<about>([&] { ShowAboutBox(&main.window); },
            [&](about* box) {
                box->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(box));
                // No window of the program is active any more.
                QApplication::setActiveWindow(nullptr);
                // Lets pending events run, so that a close they might bring about has happened
                // before the box is looked at.
                QCoreApplication::processEvents();
                openAfterSwitch = box->isVisible();
            });
        QVERIFY(openAfterSwitch);
    }

    void mainWindowTakesNoInputWhileTheBoxIsOpen()
    {
        StandIn main({ 40, 40 });
        // Gives the keys a target; without the focus the field would stay empty even if the window
        // were not blocked.
        main.field->setFocus();
        bool blocked = false;
        WhileModal<about>([&] { ShowAboutBox(&main.window); },
            [&](about* box) {
                TypeInto(main.window.windowHandle(), "abc");
                // The click goes to the window, not to the field, so the point has to be in the
                // window's coordinates.
                const QPoint inField = main.field->mapTo(&main.window, QPoint(5, 5));
                QTest::mouseClick(main.window.windowHandle(), Qt::LeftButton, {}, inField);
                blocked = main.field->text().isEmpty() && box->isVisible();
            });
        QVERIFY(blocked);
        // Afterwards the main window works as before.
        main.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main.window));
        main.field->setFocus();
        TypeInto(main.window.windowHandle(), "abc");
        // Exactly one "abc" shows that the keys typed during the modal box were dropped, not held
        // back and delivered later. It also proves that TypeInto() does reach the field when
        // nothing blocks it.
        QCOMPARE(main.field->text(), QStringLiteral("abc"));
    }

    void picturesTooltip()
    {
        about box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const QPoint inside(90, 100);
        QHelpEvent help(QEvent::ToolTip, inside, box.Image1->mapToGlobal(inside));
        // Sent straight to the picture, which spares the test the hover delay before a real
        // tooltip. The event carries the point twice, relative to the picture and on the screen.
        QApplication::sendEvent(box.Image1, &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("No No No, This is not PhotoShop (TM)"));
        // The tooltip belongs to the whole program and would otherwise stay up into the next test.
        QToolTip::hideText();
    }

    void layoutOfTheBox()
    {
        about box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QCOMPARE(box.Command1->text(), QStringLiteral("Can't Touch This!"));
        QCOMPARE(box.Command1->geometry(), QRect(48, 176, 169, 25));
        QVERIFY(box.Command1->isDefault());
        QCOMPARE(box.Image1->geometry(), QRect(248, 8, 181, 197));
        QCOMPARE(box.Image1->pixmap().size(), QSize(181, 197));
        const QImage shot = box.grab().toImage();
        // One image pixel for each unit of the box's geometry, which the pixel positions below
        // rely on.
        QCOMPARE(shot.size(), QSize(436, 223));
        QCOMPARE(shot.pixelColor(2, 2), kBoxColour);
        // Clear of both children: the picture starts at column 248 and ends at row 8 + 197 - 1 =
        // 204, and the button ends at column 216 and row 200.
        QCOMPARE(shot.pixelColor(240, 215), kBoxColour);
        // The picture is drawn from the box's (248, 8); its corner is not the box colour.
        QVERIFY(shot.pixelColor(250, 10) != kBoxColour);
        // The column just left of the picture, so it starts no earlier than 248.
        QCOMPARE(shot.pixelColor(247, 10), kBoxColour);
    }

    // Each label at its place, fitting its text, drawn in its colour on the box's background.
    void labels_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("name") << "Tarnvel" << QPoint(8, 0) << false << QColor(255, 0, 0);
        QTest::newRow("name, second line")
            << "Ombrix" << QPoint(8, 32) << false << QColor(0, 192, 0);
        QTest::newRow("version") << "v1.87" << QPoint(152, 32) << false
                                 << QApplication::palette().color(QPalette::ButtonText);
        QTest::newRow("beta remark")
            << "Beta 1 :D!!" << QPoint(40, 96) << true << QColor(255, 255, 0);
    }
    void labels()
    {
        QFETCH(QString, text);
        QFETCH(QPoint, at);
        QFETCH(bool, italic);
        QFETCH(QColor, colour);
        about box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QLabel* label = nullptr;
        for (QLabel* candidate : box.findChildren<QLabel*>())
            if (candidate->text() == text)
                label = candidate;
        // Still null when no label has exactly this text; the checks below would then follow a
        // null pointer.
        QVERIFY(label);
        QCOMPARE(label->pos(), at);
        QCOMPARE(label->size(), label->sizeHint());
        // family() returns the name that was asked for, not the font that is found for it, so this
        // holds where a substitute is drawn.
        QCOMPARE(label->font().family(), QStringLiteral("Arial"));
        // pixelSize() is -1 for a font sized in points, so the label's size must be set in pixels.
        QCOMPARE(label->font().pixelSize(), 35);
        QVERIFY(label->font().bold());
        QCOMPARE(label->font().italic(), italic);
        const QFontMetrics metrics(label->font());
        QVERIFY(label->width() >= metrics.horizontalAdvance(text));
        const QImage shot = box.grab().toImage();
        // Solid glyph pixels in the label's colour, and the box's colour between the glyphs.
        QVERIFY(CountPixels(shot, label->geometry(), colour) > 40);
        QVERIFY(CountPixels(shot, label->geometry(), kBoxColour) > 100);
    }
};

// Supplies main() with the application object that widgets need. The include after it is required
// because a class with Q_OBJECT is defined in a source file.
QTEST_MAIN(TestAbout)
#include "tst_about.moc"
