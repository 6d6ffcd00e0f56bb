// The About box opened from the main window's "About" entry: centred over it, modal while
// open, and the main window working as before once it has closed.

#include "modal_helper.h"

#include "editor/form1.h"
#include "windows/about.h"
#include "windows/fonts.h"

#include <QAction>
#include <QScrollBar>
#include <QTest>

class TestAboutFromMenu : public QObject {
    Q_OBJECT

    struct Cursor {
        std::int32_t col;
        std::int32_t row;
        int first;
        bool operator==(const Cursor&) const = default;
    };

    static Cursor CursorOf(const Form1& form)
    {
        return { form.m.CursorCol, form.m.CursorRow, form.TrackPos->value() };
    }

    static void ShowActive(Form1& form)
    {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.Tracker->setFocus();
    }

private slots:
    void initTestCase() { InstallFontSubstitutes(); }

    void aboutEntryOpensTheBoxModallyOverTheMainWindow()
    {
        Form1 form;
        ShowActive(form);
        form.move(120, 90);
        QTRY_COMPARE(form.frameGeometry().topLeft(), QPoint(120, 90));
        const QRect owner = form.frameGeometry();
        const QPoint inGrid = form.Tracker->mapTo(&form, QPoint(100, 60));
        const Cursor before = CursorOf(form);

        QRect boxFrame;
        Cursor during {};
        bool stillOpen = false;
        const bool ran = WhileModal<about>([&] { form.mnuHelp->trigger(); },
            [&](about* box) {
                boxFrame = box->frameGeometry();
                // Keys and clicks through the window system reach a blocked window no more
                // than they would reach it from a user.
                QTest::keyClick(form.windowHandle(), Qt::Key_Right);
                QTest::keyClick(form.windowHandle(), Qt::Key_Down);
                QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, inGrid);
                QCoreApplication::processEvents();
                during = CursorOf(form);
                stillOpen = box->isVisible();
                QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
            });
        QVERIFY(ran);
        QVERIFY(stillOpen);
        QVERIFY(during == before);
        QCOMPARE(boxFrame.size(), QSize(436, 223));
        const int dx = 2 * boxFrame.left() + boxFrame.width() - 2 * owner.left() - owner.width();
        const int dy = 2 * boxFrame.top() + boxFrame.height() - 2 * owner.top() - owner.height();
        QVERIFY2(dx == 0 || dx == 1, qPrintable(QString::number(dx)));
        QVERIFY2(dy == 0 || dy == 1, qPrintable(QString::number(dy)));
        QVERIFY(form.findChildren<about*>().isEmpty());

        // Once the main window is active again the grid still has the focus, and the same keys
        // now move the grid cursor and scroll the view.
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(QApplication::focusWidget(), form.Tracker);
        QTest::keyClick(form.windowHandle(), Qt::Key_Down);
        QTest::keyClick(form.windowHandle(), Qt::Key_Right);
        QCOMPARE(CursorOf(form).row, before.row + 1);
        QCOMPARE(CursorOf(form).first, before.first + 1);
    }

    // Every opening loads a new box: one closed by Enter leaves nothing behind for the next.
    void eachOpeningIsANewBox()
    {
        Form1 form;
        ShowActive(form);
        for (int i = 0; i < 2; ++i) {
            bool closed = false;
            QVERIFY(WhileModal<about>([&] { form.mnuHelp->trigger(); },
                [&](about* box) {
                    QTest::keyClick(box->windowHandle(), Qt::Key_Return);
                    closed = !box->isVisible();
                }));
            QVERIFY(closed);
            QVERIFY(form.findChildren<about*>().isEmpty());
        }
    }
};

QTEST_MAIN(TestAboutFromMenu)
#include "tst_about_from_menu.moc"
