// The Intro, Breaks and Tempo fields as the user edits them on the main window.
#include "form1_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>

// Types or sets text in Text1, Text2 and Text3 of a real Form1 and reads back the text, focus,
// model values and grid pixels that result. Text1 and Text2 correct their text as soon as it
// changes, so those tests compare straight after the edit. Text3 keeps what was typed until
// another control of the window takes the focus, so its tests need a shown window and a focus
// change. Each test slot builds its own Form1, so nothing carries over between table rows.
class SettingsFieldsTest : public QObject {
    Q_OBJECT

private slots:
    void intro_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("above 65535") << "70000"
                                     << "65535";
        QTest::newRow("minus before 3") << "-3"
                                        << "0";
        QTest::newRow("trailing letters") << "12abc"
                                          << "12";
        QTest::newRow("fraction rounds down") << "3.9"
                                              << "3";
        // Blanks are dropped rather than ending the number, so "1 2" reads as 12, while a letter
        // ends it: "12abc" above also gives 12.
        QTest::newRow("blank inside digits") << "1 2"
                                             << "12";
        QTest::newRow("empty") << ""
                               << "0";
        // An exponent is accepted, so the value must be limited before it becomes a 32-bit
        // integer, which could not hold it.
        QTest::newRow("beyond 32 bits") << "1e30"
                                        << "65535";
        QTest::newRow("hugely negative") << "-1e30"
                                         << "0";
        QTest::newRow("leading zeros") << "0042"
                                       << "42";
    }
    void intro()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Form1 form;
        form.Text1->setText(typed);
        QCOMPARE(form.Text1->text(), shown);
        QCOMPARE(form.Text1->cursorPosition(), shown.size()); // caret at the end
    }

    void introWhileTyping()
    {
        Form1 form;
        ShowAndFocus(form);
        form.Text1->setFocus();
        form.Text1->selectAll();
        // Keys arrive one at a time, and the field checks its text after each: 7, 70, 700 and 7000
        // pass, and the fifth key makes 70000, which turns into 65535.
        QTest::keyClicks(form.Text1, "70000");
        QCOMPARE(form.Text1->text(), QString("65535"));
        form.Text1->selectAll();
        QTest::keyClick(form.Text1, Qt::Key_Backspace);
        QCOMPARE(form.Text1->text(), QString("0"));
    }

    void breaks_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("spacing");
        // The text keeps its fraction and only BeatSpacing is rounded, halves going to the even
        // neighbour: 2.5 gives 2, 3.5 gives 4.
        QTest::newRow("2.5 rounds to even") << "2.5"
                                            << "2.5" << 2;
        QTest::newRow("3.5 rounds to even") << "3.5"
                                            << "3.5" << 4;
        QTest::newRow("negative") << "-1"
                                  << "0" << 0;
        // The number is written back in its shortest form, without the zero before the point; 0.5
        // lies between 0 and 1 and rounds to the even 0.
        QTest::newRow("half without zero") << "0.50"
                                           << ".5" << 0;
        QTest::newRow("leading zeros") << "007"
                                       << "7" << 7;
        QTest::newRow("empty") << ""
                               << "0" << 0;
        QTest::newRow("blanks and exponent") << " 1 e 1"
                                             << "10" << 10;
        // The text shows the number in exponent form, while BeatSpacing stops at the largest
        // 32-bit signed integer.
        QTest::newRow("beyond 32 bits") << "1e20"
                                        << "1E+20" << 2147483647;
    }
    void breaks()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, spacing);
        Form1 form;
        QSignalSpy changes(form.Text2, &QLineEdit::textChanged);
        form.Text2->setText(typed);
        QCOMPARE(form.Text2->text(), shown);
        QCOMPARE(form.m.BeatSpacing, spacing);
        // One change for the text set, at most one more for the rewrite; never a loop.
        QVERIFY(changes.count() <= 3);
    }

    void breaksMovesTheBeatLinesAndKeepsTheView()
    {
        Form1 form;
        // Column 15 with first step 0 makes a song of 16 steps, so no black area covers the
        // separators read below; the cursor then moves to column 2.
        form.m.CursorCol = 15;
        form.m.ExtendSongToCursor(0);
        form.m.CursorCol = 2;
        form.m.cell(0, 5) = 49;
        form.FullRedraw();
        const QRgb beat = Rgb(180, 0, 90);
        const QRgb light = Rgb(255, 255, 250);
        QCOMPARE(GridPixel(form, 28 * 2 - 2, 30), light);
        // No FullRedraw follows: the edit itself must repaint the grid. With spacing 2, separator
        // 2 becomes a beat line and separator 3 stays light.
        form.Text2->setText("2");
        QCOMPARE(GridPixel(form, 28 * 2 - 2, 30), beat);
        QCOMPARE(GridPixel(form, 28 * 3 - 2, 30), light);
        // The cursor cross and the cell texts are still on view.
        QCOMPARE(GridPixel(form, 28 * 2 + 1, 24 * 4 + 1), Rgb(0, 255, 0));
        bool text = false;
        // Scans the 26 by 22 pixel interior of step 5 on track 0 for the note colour, since the
        // exact glyph pixels depend on the font.
        for (int y = 0; y < 22; ++y)
            for (int x = 28 * 5; x < 28 * 5 + 26; ++x)
                text |= GridPixel(form, x, y) == Rgb(0, 0, 192);
        QVERIFY(text);
    }

    void tempo_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("above 64") << "100"
                                  << "64";
        QTest::newRow("zero") << "0"
                              << "1";
        QTest::newRow("no number") << "abc"
                                   << "1";
        QTest::newRow("fraction rounds down") << "12.7"
                                              << "12";
        QTest::newRow("negative") << "-3"
                                  << "1";
        QTest::newRow("in range") << "5"
                                  << "5";
    }
    void tempo()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Form1 form;
        ShowAndFocus(form);
        form.Text3->setFocus();
        form.Text3->selectAll();
        QTest::keyClicks(form.Text3, typed);
        // While the field has the focus its text stays as typed.
        QCOMPARE(form.Text3->text(), typed);
        QTest::keyClick(form.Text3, Qt::Key_Tab);
        // Proves that Tab moved the focus; without that, the row whose text needs no correction
        // would pass anyway.
        QVERIFY(QApplication::focusWidget() != form.Text3);
        QCOMPARE(form.Text3->text(), shown);
    }

    void tempoKeepsItsTextWhileAMenuIsOpen()
    {
        Form1 form;
        ShowAndFocus(form);
        form.Text3->setFocus();
        form.Text3->selectAll();
        QTest::keyClicks(form.Text3, "100");
        form.mnuBuild->popup(form.mapToGlobal(QPoint(40, 10)));
        QVERIFY(QTest::qWaitForWindowExposed(form.mnuBuild));
        form.mnuBuild->close();
        QCOMPARE(form.Text3->text(), QString("100"));
        form.Tracker->setFocus();
        QCOMPARE(form.Text3->text(), QString("64"));
    }

    // The menu bar (a lone Alt) and another window take the keyboard from the Tempo field
    // without taking its focus; the field loses it only when a control of this window gets it.
    void tempoAfterTheMenuBarOrAnotherWindow_data()
    {
        QTest::addColumn<QString>("away");
        QTest::addColumn<QString>("then");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("fieldFocused");
        QTest::newRow("Alt, Escape") << "Alt"
                                     << "Escape"
                                     << "100" << true;
        QTest::newRow("Alt, click on the grid") << "Alt"
                                                << "grid click"
                                                << "64" << false;
        QTest::newRow("Alt, pointer over the keyboard") << "Alt"
                                                        << "piano move"
                                                        << "64" << false;
        // No branch below handles "back": the return to the form is the activateWindow step that
        // follows the first text check in both window rows.
        QTest::newRow("another window, back") << "window"
                                              << "back"
                                              << "100" << true;
        QTest::newRow("another window, pointer over the keyboard") << "window"
                                                                   << "piano move"
                                                                   << "64" << false;
    }
    void tempoAfterTheMenuBarOrAnotherWindow()
    {
        QFETCH(QString, away);
        QFETCH(QString, then);
        QFETCH(QString, shown);
        QFETCH(bool, fieldFocused);
        Form1 form;
        ShowAndFocus(form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.Text3->setFocus();
        form.Text3->selectAll();
        QTest::keyClicks(form.Text3, "100");

        QWidget other;
        if (away == "Alt") {
            // Sent to the window, not to the field, so Qt routes the key as it would for a user
            // and the menu bar can take the keyboard.
            QTest::keyClick(form.windowHandle(), Qt::Key_Alt, Qt::AltModifier);
            QVERIFY(QApplication::focusWidget() != form.Text3);
        } else {
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
        }
        QCOMPARE(form.Text3->text(), QString("100"));

        if (then == "Escape") {
            QTest::keyClick(form.windowHandle(), Qt::Key_Escape);
        } else if (then == "grid click") {
            QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {},
                form.Tracker->mapTo(&form, QPoint(60, 40)));
        } else if (then == "piano move") {
            // From elsewhere first: a move to where the pointer already is goes unreported.
            QTest::mouseMove(form.windowHandle(), form.Label3[4]->mapTo(&form, QPoint(5, 5)));
            QCOMPARE(form.Text3->text(), QString("100"));
            QTest::mouseMove(form.windowHandle(), form.Piano->mapTo(&form, QPoint(100, 50)));
            // This text shows that the move reached the piano, so the check below tests the right
            // event.
            QCOMPARE(form.Label4->text(), QString("G 0"));
        }
        // In the window rows the form has not been activated again yet, so a corrected text shows
        // that the pointer move alone was enough.
        QCOMPARE(form.Text3->text(), shown);
        if (away == "window") {
            form.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&form));
        }
        QCOMPARE(form.Text3->text(), shown);
        // Checked after the form is active again, since QApplication reports no focus widget of
        // this form while another window is active. The cast gives both branches a common pointer
        // type.
        QCOMPARE(QApplication::focusWidget(),
            fieldFocused ? static_cast<QWidget*>(form.Text3) : form.Tracker);
    }
};

QTEST_MAIN(SettingsFieldsTest)
#include "tst_settings_fields.moc"
