// The icons of message box buttons: a box made for every command draws its buttons from the
// icons kept for the program, which look like the style's own, so that Qt's pixmap cache does
// not take a new entry for every box (the memory grew by some 2 KB a build).

#include "buttons_with_icons.h"
#include "modal_helper.h"

#include "editor/form1.h"
#include "windows/button_icons.h"
#include "windows/fonts.h"

#include <QAbstractButton>
#include <QAction>
#include <QMessageBox>
#include <QStyleFactory>
#include <QTest>

namespace {

QImage Pixels(const QIcon& icon) { return icon.pixmap(QSize(16, 16)).toImage(); }

QIcon OkIconOf(const QMessageBox& box) { return box.button(QMessageBox::Ok)->icon(); }

} // namespace

class TestButtonIcons : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallFontSubstitutes(); }

    void boxesShareTheKeptIconsThatLookLikeTheStyles_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("kind");
        QTest::newRow("OK") << int(QMessageBox::Ok) << int(QStyle::SP_DialogOkButton);
        QTest::newRow("Yes") << int(QMessageBox::Yes) << int(QStyle::SP_DialogYesButton);
        QTest::newRow("Cancel") << int(QMessageBox::Cancel) << int(QStyle::SP_DialogCancelButton);
    }
    void boxesShareTheKeptIconsThatLookLikeTheStyles()
    {
        QFETCH(int, buttons);
        QFETCH(int, kind);
        QApplication::setStyle(new ButtonsWithIcons);
        const auto button = static_cast<QMessageBox::StandardButton>(buttons);
        const auto pixmap = static_cast<QStyle::StandardPixmap>(kind);

        QMessageBox first;
        first.setStandardButtons(button);
        const QImage styleOwn = Pixels(first.button(button)->icon());
        QVERIFY(!styleOwn.isNull());
        UseKeptButtonIcons(first);
        QMessageBox second;
        second.setStandardButtons(button);
        UseKeptButtonIcons(second);

        const QIcon kept = KeptStandardIcon(pixmap);
        QCOMPARE(first.button(button)->icon().cacheKey(), kept.cacheKey());
        QCOMPARE(second.button(button)->icon().cacheKey(), kept.cacheKey());
        QCOMPARE(Pixels(kept), styleOwn);
    }

    void buttonsWithoutIconsStayWithout()
    {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Ok);
        QVERIFY(box.button(QMessageBox::Ok)->icon().isNull());
        UseKeptButtonIcons(box);
        QVERIFY(box.button(QMessageBox::Ok)->icon().isNull());
    }

    // Two builds from the menu: the box of each draws its OK button from the one kept icon.
    void buildBoxesDrawTheirOkButtonFromTheKeptIcon()
    {
        QApplication::setStyle(new ButtonsWithIcons);
        Form1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        std::vector<qint64> keys;
        for (int build = 0; build < 2; ++build) {
            const bool ran = WhileModal<QMessageBox>([&] { form.mnuBuildMusic->trigger(); },
                [&](QMessageBox* box) {
                    QCOMPARE(box->windowTitle(), QStringLiteral("YAY!"));
                    keys.push_back(OkIconOf(*box).cacheKey());
                });
            QVERIFY(ran);
        }
        QCOMPARE(keys.size(), std::size_t(2));
        QCOMPARE(keys[0], KeptStandardIcon(QStyle::SP_DialogOkButton).cacheKey());
        QCOMPARE(keys[1], keys[0]);
        QFile::remove(QCoreApplication::applicationDirPath() + "/output.bin");
    }
};

QTEST_MAIN(TestButtonIcons)
#include "tst_button_icons.moc"
