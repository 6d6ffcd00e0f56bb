// The main window's layout, menus, tab order and focus return.
#include "form1_fixture.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTimer>

// Compares a newly built Form1 with fixed tables of positions, texts, fonts and colours, then
// drives it with mouse and key events to see where the focus goes. A test with a _data function
// runs once per row, and every run builds its own window, so no focus or cursor state passes from
// one to the next. The tables find widgets by object name below the central widget, so renaming a
// widget breaks its rows even if nothing on the screen changes.
class Form1LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void window()
    {
        Form1 form;
        ShowAndFocus(form);
        QCOMPARE(form.windowTitle(), QString("Tarnvel Ombrix Tracker v1.87"));
        QCOMPARE(form.centralWidget()->size(), QSize(576, 313));
        QCOMPARE(form.centralWidget()->geometry().top(), form.menuBar()->height());
        const Qt::WindowFlags flags = form.windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowSystemMenuHint);
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QCOMPARE(form.minimumSize(), form.maximumSize()); // not resizable
        // With no icon the list is empty and value(0) gives an invalid QSize, so the comparison
        // fails instead of reading past the end.
        QCOMPARE(form.windowIcon().availableSizes().value(0), QSize(32, 32));
        QCOMPARE(QApplication::focusWidget(), form.Tracker);
    }

    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QString>("text");
        QTest::newRow("Tracker") << "Tracker" << QRect(116, 16, 449, 169) << "";
        QTest::newRow("ruler") << "Label3_0" << QRect(114, 0, 449, 17)
                               << " 0   1   2   3   4   5   6   7   8   9   10  11  12  13  14  15";
        QTest::newRow("TrackPos") << "TrackPos" << QRect(116, 184, 449, 17) << "";
        for (int i = 0; i < 6; ++i) {
            // Each track's pair stands 24 pixels below the one before: for i = 5 the caption is at
            // 16 + 120 = 136 and the instrument label at 27 + 120 = 147.
            QTest::addRow("Label1_%d", i)
                << QString("Label1_%1").arg(i) << QRect(8, 16 + 24 * i, 45, 13)
                << QString("Track %1").arg(i + 1);
            QTest::addRow("Label2_%d", i)
                << QString("Label2_%1").arg(i) << QRect(8, 27 + 24 * i, 105, 17) << "INSTRUMENT";
        }
        // The seventh caption keeps the 24-pixel step (16 + 24 * 6 = 160) but is 65 wide; its
        // second label stands at 168, not at the 171 the step would give, so the pair needs rows
        // of its own.
        QTest::newRow("Label1_6") << "Label1_6" << QRect(8, 160, 65, 13) << "Multi-Track";
        QTest::newRow("Label2_6") << "Label2_6" << QRect(8, 168, 105, 17) << "F-X";
        QTest::newRow("Length") << "Label3_5" << QRect(8, 176, 40, 13) << "Length";
        QTest::newRow("Text4") << "Text4" << QRect(8, 192, 49, 17) << "?";
        QTest::newRow("Intro") << "Label3_2" << QRect(8, 208, 27, 13) << "Intro";
        QTest::newRow("Text1") << "Text1" << QRect(8, 224, 49, 17) << "0";
        QTest::newRow("Breaks") << "Label3_3" << QRect(8, 240, 40, 13) << "Breaks";
        QTest::newRow("Text2") << "Text2" << QRect(8, 256, 49, 17) << "4";
        QTest::newRow("Tempo") << "Label3_4" << QRect(8, 272, 39, 13) << "Tempo";
        QTest::newRow("Text3") << "Text3" << QRect(8, 288, 49, 19) << "5";
        QTest::newRow("Label4") << "Label4" << QRect(64, 192, 41, 17) << "6G#";
        QTest::newRow("octave range") << "Label3_1" << QRect(64, 204, 505, 17) << "Octave 0-2";
        QTest::newRow("OctaveSel") << "OctaveSel" << QRect(64, 216, 506, 17) << "";
        QTest::newRow("Piano") << "Piano" << QRect(64, 232, 506, 72) << "";
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        QFETCH(QString, text);
        Form1 form;
        auto* widget = form.centralWidget()->findChild<QWidget*>(name);
        QVERIFY2(widget, qPrintable(name));
        QCOMPARE(widget->geometry(), rect);
        // Text is compared just for labels and line edits; for other widgets both casts give null
        // and the row's text goes unread.
        if (auto* label = qobject_cast<QLabel*>(widget))
            QCOMPARE(label->text(), text);
        if (auto* field = qobject_cast<QLineEdit*>(widget))
            QCOMPARE(field->text(), text);
    }

    // Fonts at their pixel sizes for 96 dpi, bold, and the text alignment of each caption.
    void fonts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<int>("alignment"); // horizontal alignment; 0 for the grid and the fields
        const int left = Qt::AlignLeft;
        const int right = Qt::AlignRight;
        const int centre = Qt::AlignHCenter;
        const QString mono = "Liberation Mono";
        const QString sans = "Liberation Sans";
        QTest::newRow("Tracker") << "Tracker" << mono << 13 << 0;
        QTest::newRow("ruler") << "Label3_0" << mono << 11 << left;
        for (int i = 0; i < 7; ++i) {
            QTest::addRow("Label1_%d", i) << QString("Label1_%1").arg(i) << sans << 11 << left;
            QTest::addRow("Label2_%d", i) << QString("Label2_%1").arg(i) << sans << 11 << right;
        }
        for (int i = 2; i <= 5; ++i)
            QTest::addRow("Label3_%d", i) << QString("Label3_%1").arg(i) << sans << 11 << left;
        for (int i = 1; i <= 4; ++i)
            QTest::addRow("Text%d", i) << QString("Text%1").arg(i) << mono << 11 << 0;
        QTest::newRow("note display") << "Label4" << mono << 11 << centre;
        QTest::newRow("octave range") << "Label3_1" << mono << 11 << centre;
    }
    void fonts()
    {
        QFETCH(QString, name);
        QFETCH(QString, family);
        QFETCH(int, pixelSize);
        QFETCH(int, alignment);
        Form1 form;
        auto* widget = form.centralWidget()->findChild<QWidget*>(name);
        QVERIFY2(widget, qPrintable(name));
        // QFontInfo tells which font is really used after matching, so a substitute for a family
        // that is not installed fails here, while widget->font() would just repeat the name asked
        // for.
        QCOMPARE(QFontInfo(widget->font()).family(), family);
        QCOMPARE(QFontInfo(widget->font()).pixelSize(), pixelSize);
        QVERIFY(widget->font().bold());
        if (auto* label = qobject_cast<QLabel*>(widget))
            QCOMPARE(int(label->alignment() & Qt::AlignHorizontal_Mask), alignment);
    }

    void settings()
    {
        Form1 form;
        QCOMPARE(form.TrackPos->minimum(), 0);
        QCOMPARE(form.TrackPos->maximum(), 9999);
        QCOMPARE(form.TrackPos->singleStep(), 1);
        // A page of 15 columns at 28 pixels takes 420 of the drawing area's 445 pixels; the 25
        // left over are less than one more column.
        QCOMPARE(form.TrackPos->pageStep(), 15);
        QCOMPARE(form.OctaveSel->minimum(), 0);
        QCOMPARE(form.OctaveSel->maximum(), 5);
        QVERIFY(form.Text4->isReadOnly());
        QVERIFY(!form.Text1->isReadOnly());
        // A frame of 2 pixels on each side leaves 449 - 4 = 445 by 169 - 4 = 165, and the image
        // has to match that area exactly.
        QCOMPARE(form.Tracker->contentsRect(), QRect(2, 2, 445, 165));
        QCOMPARE(form.Tracker->image.size(), QSize(445, 165));
        QCOMPARE(form.Piano->cursor().shape(), Qt::UpArrowCursor);
        // Four ruler characters are exactly one grid column.
        QCOMPARE(QFontMetrics(form.Label3[0]->font()).horizontalAdvance("0000"), 28);
    }

    void colours()
    {
        Form1 form;
        const QRgb trackColours[6] = { qRgb(0, 0, 128), qRgb(0, 128, 0), qRgb(0, 128, 128),
            qRgb(128, 0, 0), qRgb(128, 0, 128), qRgb(128, 128, 0) };
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(form.Label1[i]->palette().color(QPalette::WindowText).rgb(), trackColours[i]);
            QCOMPARE(form.Label2[i]->palette().color(QPalette::WindowText).rgb(), trackColours[i]);
        }
        QCOMPARE(form.Label1[6]->palette().color(QPalette::WindowText).rgb(), qRgb(192, 64, 0));
        QCOMPARE(form.Label2[6]->palette().color(QPalette::WindowText).rgb(), qRgb(192, 64, 0));
        QCOMPARE(form.Label4->palette().color(QPalette::Window).rgb(), qRgb(255, 0, 0));
        QCOMPARE(form.Label4->palette().color(QPalette::WindowText).rgb(), qRgb(255, 255, 0));
        // Magenta text on the button-face colour in all four fields.
        for (QLineEdit* field : { form.Text1, form.Text2, form.Text3, form.Text4 }) {
            QCOMPARE(field->palette().color(QPalette::Text).rgb(), qRgb(192, 0, 192));
            // Both colours come from the field's own palette, so the check holds whatever colour
            // the style gives to buttons.
            QCOMPARE(
                field->palette().color(QPalette::Base), field->palette().color(QPalette::Button));
        }
        QVERIFY(form.Label4->frameShape() != QFrame::NoFrame); // a single border
        // grab() paints the label alone. That matters because the octave caption begins at y = 204
        // and overlaps the label's last rows, 204 to 208, in the window.
        const QImage noteDisplay = form.Label4->grab().toImage();
        // The mask removes the alpha byte. The label is 41 x 17, so (0, 0) and (40, 16) are
        // opposite corners of its black border, and (2, 2) lies inside it on the red background.
        QCOMPARE(noteDisplay.pixel(0, 0) & 0xFFFFFF, 0u);
        QCOMPARE(noteDisplay.pixel(40, 16) & 0xFFFFFF, 0u);
        QCOMPARE(noteDisplay.pixel(2, 2) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFFu);
    }

    // "Exit" closes the window as its close box does.
    void exitClosesTheWindow()
    {
        Form1 form;
        ShowAndFocus(form);
        form.mnuExit->trigger();
        QVERIFY(!form.isVisible());
    }

    void menus()
    {
        Form1 form;
        QStringList visibleBar;
        for (QAction* action : form.menuBar()->actions())
            if (action->isVisible())
                visibleBar << action->text();
        QCOMPARE(visibleBar, (QStringList { "File", "Build", "About" }));
        auto visibleItems = [](QMenu* menu) {
            QStringList items;
            for (QAction* action : menu->actions())
                if (action->isVisible())
                    items << action->text();
            return items;
        };
        QCOMPARE(visibleItems(form.mnuFile), QStringList { "Exit" });
        QCOMPARE(visibleItems(form.mnuBuild), QStringList { "Build Music Data!" });
        // A menu's entry in the bar is shown or hidden through menuAction(); the menu widget
        // itself is invisible until opened, so asking it would prove nothing.
        QVERIFY(!form.mnuAction->menuAction()->isVisible());
        QVERIFY(!form.mnuEdit->menuAction()->isVisible());
        for (QAction* hidden : { form.mnuOpen, form.mnuSave, form.mnuSaveAs, form.mnuEditFX,
                 form.mnuStructure, form.mnuChangeBuildFile })
            QVERIFY(!hidden->isVisible());
        QCOMPARE(form.mnuOpen->text(), QString("Open Music File"));
        QCOMPARE(form.mnuEditInstrument->text(), QString("Open Instrument Editting Tool"));
        QCOMPARE(form.mnuChangeBuildFile->text(), QString("Change Output Filename"));
        for (QAction* action : form.findChildren<QAction*>())
            QVERIFY(action->shortcut().isEmpty());
        QVERIFY(!form.mnuHelp->menu()); // a bar entry without a drop-down
    }

    void tabOrder()
    {
        Form1 form;
        ShowAndFocus(form);
        const QList<QWidget*> expected = { form.Tracker, form.TrackPos, form.Piano, form.OctaveSel,
            form.Text1, form.Text2, form.Text3, form.Text4 };
        // w moves on from stop to stop, so an extra stop between two expected ones is caught: one
        // between Piano and OctaveSel would turn up at i = 3 in place of OctaveSel.
        QWidget* w = form.Tracker;
        for (int i = 1; i < expected.size(); ++i) {
            // The focus chain also holds widgets that Tab passes over, so those without tab focus
            // or not visible are skipped. The step comes before the test, or w would stay on the
            // stop it has already reached.
            do
                w = w->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible());
            QCOMPARE(w, expected[i]);
        }
    }

    void focusReturn_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("at");
        QTest::newRow("Length caption") << "Label3_5" << QPoint(5, 5);
        QTest::newRow("Intro caption") << "Label3_2" << QPoint(5, 5);
        QTest::newRow("Track 3 caption") << "Label1_2" << QPoint(5, 5);
        QTest::newRow("INSTRUMENT caption") << "Label2_4" << QPoint(100, 5);
        QTest::newRow("ruler") << "Label3_0" << QPoint(200, 8);
        QTest::newRow("octave range") << "Label3_1" << QPoint(250, 3);
        QTest::newRow("note display") << "Label4" << QPoint(20, 8);
        // Both points miss the controls: (60, 5) is left of the ruler at x = 114 and above the
        // first caption at y = 16, while (571, 100) is right of the grid's edge at 116 + 449 = 565
        // and still inside the width of 576.
        QTest::newRow("bare surface, top") << "Form1_surface" << QPoint(60, 5);
        QTest::newRow("bare surface, right") << "Form1_surface" << QPoint(571, 100);
    }
    void focusReturn()
    {
        QFETCH(QString, name);
        QFETCH(QPoint, at);
        Form1 form;
        ShowAndFocus(form);
        // ShowAndFocus leaves the focus on the grid, so it is moved away first; otherwise a click
        // that did nothing would pass.
        form.Text1->setFocus();
        QCOMPARE(QApplication::focusWidget(), form.Text1);
        auto* target = name == "Form1_surface" ? form.centralWidget()
                                               : form.centralWidget()->findChild<QWidget*>(name);
        QVERIFY(target);
        // The click goes to the native window at a point in the window's coordinates, so Qt itself
        // finds the widget under it, as with a real mouse.
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, target->mapTo(&form, at));
        QCOMPARE(QApplication::focusWidget(), form.Tracker);
        // The next arrow key moves the grid cursor.
        QTest::keyClick(form.windowHandle(), Qt::Key_Down);
        QCOMPARE(form.m.CursorRow, 1);
    }

    void onlyTheLeftButtonClicks()
    {
        Form1 form;
        ShowAndFocus(form);
        form.Text1->setFocus();
        // One check after both clicks is enough: had either button sent the focus to the grid,
        // Text1 would no longer have it.
        for (Qt::MouseButton button : { Qt::RightButton, Qt::MiddleButton })
            QTest::mouseClick(
                form.windowHandle(), button, {}, form.Label3[2]->mapTo(&form, QPoint(5, 5)));
        QCOMPARE(QApplication::focusWidget(), form.Text1);
    }

    // A right-click on either scroll bar opens no menu: the scroll bars have none.
    void scrollBarsHaveNoMenu()
    {
        Form1 form;
        ShowAndFocus(form);
        for (QScrollBar* bar : { form.TrackPos, form.OctaveSel }) {
            QString opened;
            // A menu run with exec() would hold up the click or the sent event in an event loop of
            // its own. The timer still fires in that loop, notes the popup's class and closes it,
            // so a menu shows up as a failure and not as a hang.
            QTimer watch;
            watch.setInterval(10);
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (QWidget* popup = QApplication::activePopupWidget()) {
                    opened = popup->metaObject()->className();
                    popup->close();
                }
            });
            watch.start();
            const QPoint middle = bar->rect().center();
            QTest::mouseClick(form.windowHandle(), Qt::RightButton, {}, bar->mapTo(&form, middle));
            // Sent straight to the bar, so the check does not depend on the platform turning the
            // right-click above into a context menu event.
            QContextMenuEvent menu(QContextMenuEvent::Mouse, middle, bar->mapToGlobal(middle));
            QApplication::sendEvent(bar, &menu);
            QVERIFY2(opened.isEmpty(), qPrintable(opened + " opened on " + bar->objectName()));
            QCOMPARE(bar->contextMenuPolicy(), Qt::NoContextMenu);
        }
    }
};

QTEST_MAIN(Form1LayoutTest)
#include "tst_form1_layout.moc"
