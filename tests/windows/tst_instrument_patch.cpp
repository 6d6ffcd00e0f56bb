// The instrument editor editing a track's patch (composer mode): the fields filled from the
// patch and read back, range marks that keep "OK" from closing, storing and discarding, the
// built-in patches, and opening and saving patch files. Without it the window stays a screen.
#include "modal_helper.h"

#include "../test_files.h"

#include "patch/builtin_patches.h"
#include "patch/patch_file.h"
#include "windows/instrument.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A patch whose fields all differ from the window's initial texts and from one another
// where they can: AM on OP2, OP4 on the left speaker only.
FmPatch Sample()
{
    // The name and the values set below are relied on by the tests: they compare against literals
    // such as "2", "5" and "Glass Bell", so a change here has to be followed there.
    FmPatch p = BuiltInPatches()[4]; // Bell
    p.name = "Glass Bell";
    p.amSensitivity = 2;
    p.fmSensitivity = 5;
    // The left speaker stays on, so Check2 is expected checked and Check3 unchecked. Together with
    // AM, AMS and FMS this is what makes saving as TFI ask a question first.
    p.right = 0;
    // Operators are counted from 0 here and in the control names, but from 1 in captions and tips:
    // index 1 is OP2, whose box is Check1_1.
    p.operators[1].amplitudeModulation = 1;
    p.operators[3].ssgEg = 9;
    return p;
}

// The search goes through nested children, so fields inside the operator frames are found from the
// window itself. An unknown name gives null, and the callers use the result unchecked.
QLineEdit* Field(QWidget* w, const QString& name) { return w->findChild<QLineEdit*>(name); }

QCheckBox* Box(QWidget* w, const QString& name) { return w->findChild<QCheckBox*>(name); }

// Every field's text and every box's state, by object name.
QStringList FieldStates(Instrument& w)
{
    // Taking the whole state as strings lets a test show with one comparison that an action
    // changed nothing, or that two windows agree. A failed comparison names the field, as in
    // "Text3_0=77".
    QStringList states;
    for (const QLineEdit* edit : w.clientArea()->findChildren<QLineEdit*>())
        states << edit->objectName() + "=" + edit->text();
    for (const QCheckBox* check : w.clientArea()->findChildren<QCheckBox*>())
        states << check->objectName() + (check->isChecked() ? "=on" : "=off");
    // Sorting makes the list independent of the order in which the controls were created.
    states.sort();
    return states;
}

// A mark is recognised by the text colour in the field's own palette; the tool tip is checked
// separately by the tests.
bool IsRed(const QLineEdit* edit) { return edit->palette().color(QPalette::Text) == Qt::red; }

// The text of the message box `open` shows; the box is then closed (or answered `button`).
QString BoxText(
    const std::function<void()>& open, QMessageBox::StandardButton button = QMessageBox::NoButton)
{
    // The text is copied while the box is open, because the box may be gone when the call returns.
    // If no box appears the result stays empty, and the caller's comparison with the expected
    // message fails.
    QString text;
    WhileModal<QMessageBox>(open, [&](QMessageBox* b) {
        text = b->text();
        // With the default NoButton nothing is clicked here, which suits plain messages; a
        // question needs Yes or No passed in, since the answer decides what the caller's function
        // returns.
        if (button != QMessageBox::NoButton)
            b->button(button)->click();
    });
    return text;
}

// Runs `open`, which shows a file dialog, and picks `path` in it.
bool PickInFileDialog(const std::function<void()>& open, const QString& path)
{
    return WhileModal<QFileDialog>(open, [&](QFileDialog* dialog) {
        // As a user types it into the dialog's name field.
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        // A failure here leaves the lambda and not the test, so the dialog is then not accepted
        // and the caller has to notice through its own checks.
        QVERIFY(name);
        name->setText(path);
        // accept is a protected slot of QFileDialog, so it is called by name through the
        // meta-object. Going through it, instead of just closing the dialog, runs the dialog's own
        // handling of the typed name, such as adding the extension.
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

// An instrument window in composer mode together with what it handed over for storing. The
// callback given to the window captures this object's address, so an Editing must stay where it
// was built for as long as its window lives; the tests keep each one as a local variable.
struct Editing {
    explicit Editing(const FmPatch& patch = Sample())
    {
        // The window is made on the heap because closing it makes it delete itself; a window on
        // the stack would then be destroyed twice.
        window = new Instrument;
        // Patches are appended, not overwritten, so a test can tell "stored once" from "stored
        // twice" and from "not stored". The patch is set before the window is shown, so the fields
        // are filled from the start.
        window->editPatch(patch, [this](const FmPatch& p) { stored.push_back(p); });
        window->show();
        // Tests press keys and ask for the focus widget, and QApplication reports a focus widget
        // for the active window.
        window->activateWindow();
        active = QTest::qWaitForWindowActive(window);
    }
    // When the window has already deleted itself the QPointer is null, and deleting null does
    // nothing; otherwise a test that returned early still gets its window removed.
    ~Editing() { delete window; }

    // Becomes null by itself when the window is destroyed, which is how the tests see that it
    // really closed.
    QPointer<Instrument> window;
    std::vector<FmPatch> stored;
    bool active = false;
};

} // namespace

// The tests work on the real controls, found by object name: "Text3_1" is the total level of OP2,
// with the suffix 0 to 3 for OP1 to OP4, while names without a suffix belong to the whole channel.
// Each test builds its own windows, so typed values do not carry over and the order of the tests
// does not matter.
class TestInstrumentPatch : public QObject {
    Q_OBJECT

private slots:
    void fieldsShowThePatch();
    void everyBuiltInPatchComesBackFromTheFields();
    void layoutStaysAsInTheScreen();
    void fieldOutsideItsRangeIsMarkedAndKeepsTheWindow_data();
    void fieldOutsideItsRangeIsMarkedAndKeepsTheWindow();
    void okAndEnterStoreThePatchOnce_data();
    void okAndEnterStoreThePatchOnce();
    void cancelEscAndTheCloseBoxDiscard_data();
    void cancelEscAndTheCloseBoxDiscard();
    void builtInPatchFillsTheFields();
    void editsReachThePreview();
    void brokenFileIsRefusedAndTheFieldsStay();
    void openingABankAsksWhichPatch();
#ifdef TOT_SHARED_PATCHES
    void bitsTheChipIgnoresAreShownWhenOpened();
#endif
    void savedAsTfiAndOpenedAgainFillsTheSameFields();
    void fileMenuGoesThroughTheFileDialogs();
    void savingAsksBeforeLeavingOutWhatTheFormatCannotKeep();
    void saveFailureIsShownNamingTheFile();
    void classicWindowMarksNothingAndItsMenuDoesNothing();
};

// Compares each field with the patch member it stands for, which also makes this the place to look
// up which control name belongs to which member.
void TestInstrumentPatch::fieldsShowThePatch()
{
    const FmPatch p = Sample();
    Editing e;
    Instrument* w = e.window;
    for (int n = 0; n < 4; ++n) {
        const FmOperator& o = p.operators[n];
        const QString i = "_" + QString::number(n);
        QCOMPARE(Field(w, "Text1" + i)->text(), QString::number(o.detune));
        QCOMPARE(Field(w, "Text2" + i)->text(), QString::number(o.multiple));
        QCOMPARE(Field(w, "Text3" + i)->text(), QString::number(o.totalLevel));
        QCOMPARE(Field(w, "Text4" + i)->text(), QString::number(o.rateScaling));
        QCOMPARE(Field(w, "Text5" + i)->text(), QString::number(o.attackRate));
        QCOMPARE(Box(w, "Check1" + i)->isChecked(), o.amplitudeModulation == 1);
        QCOMPARE(Field(w, "Text7" + i)->text(), QString::number(o.firstDecayRate));
        QCOMPARE(Field(w, "Text8" + i)->text(), QString::number(o.secondDecayRate));
        QCOMPARE(Field(w, "Text9" + i)->text(), QString::number(o.firstDecayLevel));
        QCOMPARE(Field(w, "Text10" + i)->text(), QString::number(o.releaseRate));
        QCOMPARE(Field(w, "Text11" + i)->text(), QString::number(o.ssgEg));
    }
    QCOMPARE(Field(w, "Text6")->text(), QString::number(p.algorithm));
    // Literals rather than p's members: these are the sensitivities that Sample() sets, so the two
    // fields cannot be swapped unnoticed.
    QCOMPARE(Field(w, "Text12")->text(), QString("2"));
    QCOMPARE(Field(w, "Text13")->text(), QString("5"));
    QCOMPARE(Field(w, "Text14")->text(), QString::number(p.feedback));
    QVERIFY(Box(w, "Check2")->isChecked());
    QVERIFY(!Box(w, "Check3")->isChecked());
    QCOMPARE(Field(w, "Text15")->text(), QString("Glass Bell"));
    QVERIFY(w->markedFields().isEmpty());
    // The way back: the fields are parsed again and must give an equal patch. A field that could
    // not be read would leave fieldsPatch() without a value, and the comparison would fail as
    // well.
    QVERIFY(w->fieldsPatch() == p);
}

void TestInstrumentPatch::everyBuiltInPatchComesBackFromTheFields()
{
    for (const FmPatch& patch : BuiltInPatches()) {
        // A new window for each patch, so a field that was not filled cannot pass with text left
        // from the patch before.
        Editing e(patch);
        QVERIFY2(e.window->fieldsPatch() == patch, patch.name.c_str());
    }
}

// Puts a window without a patch next to one in composer mode and compares them control by control,
// so composer mode may change values and marks but not place, font or label text.
void TestInstrumentPatch::layoutStaysAsInTheScreen()
{
    Instrument classic;
    Editing e;
    const auto controls = classic.clientArea()->findChildren<QWidget*>();
    // The fields are 4 operators times 11 plus 6 for the channel, which makes 50, and 18 + 4 + 50
    // + 1 + 2 is 75. It is a lower bound, as Qt widgets can have child widgets of their own.
    // Without it an empty list would pass the loop below.
    QVERIFY(controls.size() >= 75); // 18 captions, 4 frames, 50 fields, the name, 2 buttons
    for (const QWidget* c : controls) {
        const auto* other = e.window->clientArea()->findChild<QWidget*>(c->objectName());
        // Looking up by name means a control renamed in one mode fails here, with the name in the
        // message.
        QVERIFY2(other, qPrintable(c->objectName()));
        QCOMPARE(other->geometry(), c->geometry());
        QCOMPARE(other->font(), c->font());
        if (const auto* label = qobject_cast<const QLabel*>(c))
            QCOMPARE(qobject_cast<const QLabel*>(other)->text(), label->text());
    }
    QCOMPARE(e.window->clientArea()->size(), classic.clientArea()->size());
    QCOMPARE(e.window->windowTitle(), classic.windowTitle());
    // The File menu keeps its three commands first; the built-in patches come after them.
    const QList<QAction*> actions = e.window->mnuFile->actions();
    // The first three entries and the last one are pinned down, so something like a separator may
    // stand between them.
    QCOMPARE(actions.mid(0, 3),
        (QList<QAction*> { e.window->mnuOpen, e.window->mnuSave, e.window->mnuSaveAs }));
    QCOMPARE(actions.last(), e.window->mnuBuiltIn->menuAction());
    QCOMPARE(e.window->mnuBuiltIn->title(), QString("Built-in Patch"));
}

void TestInstrumentPatch::fieldOutsideItsRangeIsMarkedAndKeepsTheWindow_data()
{
    // Each row is one way to be refused: one above the limit (128, 8, 32 and 4 for limits of 127,
    // 7, 31 and 3), a negative number, a fraction, letters, an empty text and a control character
    // in the name. The tip names the operator counting from 1, so "Text3_1" is reported as OP2.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tip");
    QTest::newRow("OP2 TL 128") << "Text3_1"
                                << "128"
                                << "OP2 TL: a whole number from 0 to 127";
    QTest::newRow("OP1 DT 8") << "Text1_0"
                              << "8"
                              << "OP1 DT: a whole number from 0 to 7";
    QTest::newRow("OP3 SL negative") << "Text9_2"
                                     << "-1"
                                     << "OP3 SL: a whole number from 0 to 15";
    QTest::newRow("OP4 SSG-EG a fraction") << "Text11_3"
                                           << "1.5"
                                           << "OP4 SSG-EG: a whole number from 0 to 15";
    QTest::newRow("OP1 AR 32") << "Text5_0"
                               << "32"
                               << "OP1 AR: a whole number from 0 to 31";
    QTest::newRow("ALG letters") << "Text6"
                                 << "abc"
                                 << "ALG: a whole number from 0 to 7";
    QTest::newRow("AMS 4") << "Text12"
                           << "4"
                           << "AMS: a whole number from 0 to 3";
    QTest::newRow("FB empty") << "Text14"
                              << ""
                              << "FB: a whole number from 0 to 7";
    QTest::newRow("name with a tab") << "Text15"
                                     << "Bell\tTwo"
                                     << "The name may not hold a control character";
}

void TestInstrumentPatch::fieldOutsideItsRangeIsMarkedAndKeepsTheWindow()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, tip);
    Editing e;
    QLineEdit* edit = Field(e.window, name);
    // Kept so the field can be repaired below; the patch stored at the end must then equal
    // Sample() again.
    const QString before = edit->text();
    edit->setText(text);
    QVERIFY(IsRed(edit));
    QCOMPARE(edit->toolTip(), tip);
    // Marks are reported by object name, and exactly one is expected: a bad field must not mark
    // its neighbours.
    QCOMPARE(e.window->markedFields(), QStringList { name });
    QVERIFY(!e.window->fieldsPatch());

    QTest::mouseClick(e.window->Command2, Qt::LeftButton);
    // The pointer is tested first, because a window that had wrongly closed could already be
    // deleted.
    QVERIFY(e.window && e.window->isVisible());
    QVERIFY(e.stored.empty());
    // The refused "OK" leaves the focus in the field that has to be corrected, not on the button
    // that was clicked.
    QCOMPARE(QApplication::focusWidget(), edit);

    // A valid text takes away colour and tip at once, without another press of "OK", and the
    // window can then be closed in the normal way.
    edit->setText(before);
    QVERIFY(!IsRed(edit));
    QCOMPARE(edit->toolTip(), QString());
    QTest::mouseClick(e.window->Command2, Qt::LeftButton);
    // The deletion may happen in a later turn of the event loop, so this polls instead of checking
    // once.
    QTRY_VERIFY(e.window.isNull());
    QCOMPARE(e.stored.size(), std::size_t(1));
    QVERIFY(e.stored[0] == Sample());
}

void TestInstrumentPatch::okAndEnterStoreThePatchOnce_data()
{
    QTest::addColumn<bool>("enter");
    QTest::newRow("OK") << false;
    QTest::newRow("Enter in a field") << true;
}

void TestInstrumentPatch::okAndEnterStoreThePatchOnce()
{
    QFETCH(bool, enter);
    Editing e;
    QLineEdit* tl = Field(e.window, "Text3_3");
    tl->setFocus();
    // Selecting everything makes the typed text replace the old value instead of being added to
    // it.
    tl->selectAll();
    // The spaces are part of the test: " 40 " has to be read as 40 and must not mark the field.
    QTest::keyClicks(tl, " 40 ");
    Box(e.window, "Check1_0")->setChecked(true);
    Box(e.window, "Check3")->setChecked(true);
    Field(e.window, "Text15")->setText("Dull Bell");
    // The key goes to the window and not to the field, so it takes the route of a real key press
    // through the focus widget to the window's handling of Enter.
    if (enter)
        QTest::keyClick(e.window->windowHandle(), Qt::Key_Return);
    else
        QTest::mouseClick(e.window->Command2, Qt::LeftButton);
    QTRY_VERIFY(e.window.isNull());
    // Built from Sample() with just the four edits applied, so the comparison also proves that the
    // untouched fields came back unchanged.
    FmPatch expected = Sample();
    expected.operators[3].totalLevel = 40;
    expected.operators[0].amplitudeModulation = 1;
    expected.right = 1;
    expected.name = "Dull Bell";
    // Exactly one, as Enter could otherwise store through the field and through the button.
    QCOMPARE(e.stored.size(), std::size_t(1));
    QVERIFY(e.stored[0] == expected);
}

void TestInstrumentPatch::cancelEscAndTheCloseBoxDiscard_data()
{
    QTest::addColumn<int>("way");
    QTest::newRow("Cancel") << 0;
    QTest::newRow("Esc") << 1;
    QTest::newRow("close box") << 2;
}

void TestInstrumentPatch::cancelEscAndTheCloseBoxDiscard()
{
    QFETCH(int, way);
    Editing e;
    // 99 lies within 0 to 127, so the field is valid and the missing store is due to the way of
    // closing, not to a mark.
    Field(e.window, "Text3_0")->setText("99");
    if (way == 0)
        QTest::mouseClick(e.window->Command1, Qt::LeftButton);
    else if (way == 1)
        QTest::keyClick(e.window->windowHandle(), Qt::Key_Escape);
    else
        e.window->close();
    QTRY_VERIFY(e.window.isNull());
    QVERIFY(e.stored.empty());
}

void TestInstrumentPatch::builtInPatchFillsTheFields()
{
    Editing e;
    const QList<QAction*> actions = e.window->mnuBuiltIn->actions();
    // The menu has one entry for each built-in patch in the same order, which is why the index can
    // be used for both lists below.
    QCOMPARE(actions.size(), qsizetype(BuiltInPatches().size()));
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const FmPatch& patch = BuiltInPatches()[std::size_t(i)];
        QCOMPARE(actions[i]->text(), QString::fromStdString(patch.name));
        actions[i]->trigger();
        // The same window is used for the whole list, so this also shows that a picked patch
        // replaces all that the previous one had filled in.
        QVERIFY2(e.window->fieldsPatch() == patch, patch.name.c_str());
    }
    QVERIFY(e.stored.empty()); // picking is editing: nothing is stored before "OK"
}

void TestInstrumentPatch::editsReachThePreview()
{
    Editing e;
    std::vector<FmPatch> previewed;
    // Set after the window was filled, so the count starts with the first edit made here.
    e.window->onFieldsChanged = [&](const FmPatch& p) { previewed.push_back(p); };
    Field(e.window, "Text2_1")->setText("3");
    QCOMPARE(previewed.size(), std::size_t(1));
    // The cast gives both sides of QCOMPARE the same type.
    QCOMPARE(int(previewed.back().operators[1].multiple), 3);
    Field(e.window, "Text2_1")->setText("30"); // out of range: nothing to play
    QCOMPARE(previewed.size(), std::size_t(1));
    // Text2_1 still holds 30, so there is no complete patch to play and a change elsewhere is not
    // previewed either.
    Box(e.window, "Check2")->setChecked(false);
    QCOMPARE(previewed.size(), std::size_t(1));
    // Repairing the field brings the preview back, and it carries the box cleared in the meantime:
    // left is 0 although that click gave no preview of its own.
    Field(e.window, "Text2_1")->setText("4");
    QCOMPARE(previewed.size(), std::size_t(2));
    QCOMPARE(int(previewed.back().left), 0);
    // Many fields change here, but a preview for each would play half-filled mixtures of two
    // patches; the count may go from 2 to 3 and no further.
    e.window->mnuBuiltIn->actions().at(5)->trigger(); // a whole patch at once: one preview
    QCOMPARE(previewed.size(), std::size_t(3));
    QVERIFY(previewed.back() == BuiltInPatches()[5]);
}

void TestInstrumentPatch::brokenFileIsRefusedAndTheFieldsStay()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("short.tfi");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // One byte short of the 42 that the format needs, so the size alone has to make the reader
    // refuse it.
    file.write(QByteArray(41, '\0'));
    file.close();

    Editing e;
    // 77 differs from the stored patch on purpose: a failed open that refilled the fields from
    // that patch would be caught by the comparison below.
    Field(e.window, "Text3_0")->setText("77"); // typed, not yet stored
    const QStringList before = FieldStates(*e.window);
    const QString text = BoxText([&] { QVERIFY(!e.window->openInstrumentFile(path)); });
    QCOMPARE(text, "Cannot read \"" + path + "\": a TFI file is 42 bytes, this one has 41");
    QCOMPARE(FieldStates(*e.window), before);
    // A file that could not be read must not become the one that "Save Instrument" writes to.
    QVERIFY(e.window->instrumentFilePath().isEmpty());

    // The second kind of failure: the file is not there at all, and the message carries the
    // system's reason instead of the reader's.
    const QString missing = dir.filePath("gone.dmp");
    QCOMPARE(BoxText([&] { e.window->openInstrumentFile(missing); }),
        "Cannot read \"" + missing + "\": No such file or directory");
    QCOMPARE(FieldStates(*e.window), before);
}

void TestInstrumentPatch::openingABankAsksWhichPatch()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("two.opm");
    // %1 is the place of the total level. Each patch below gets its own number there, so Text3_2
    // tells which one was opened: 20, 44 or 3.
    const char* op = "31 0 0 15 0 %1 0 1 0 0 0\n";
    QByteArray bank;
    // The numbers have gaps, so the list in the dialog can be seen to show the number from the
    // file and not the position.
    for (const auto& [number, name, level] : { std::tuple { 4, "Low Horn", 20 },
             std::tuple { 9, "High Horn", 44 }, std::tuple { 12, "Last", 3 } }) {
        bank += QStringLiteral("@:%1 %2\nCH: 64 0 7 0 0 120 0\n").arg(number).arg(name).toUtf8();
        // The four operators of a patch get the same level, so the check on Text3_2 does not
        // depend on the order in which the format lists them.
        for (const char* line : { "M1: ", "C1: ", "M2: ", "C2: " })
            bank += line + QString::fromLatin1(op).arg(level).toUtf8();
    }
    QVERIFY(WriteFile(path, bank));

    Editing e;
    QStringList offered;
    QString label;
    WhileModal<QInputDialog>([&] { QVERIFY(e.window->openInstrumentFile(path)); },
        [&](QInputDialog* d) {
            offered = d->comboBoxItems();
            label = d->labelText();
            // Picks the second of the three: taking the first or the last one regardless of the
            // answer would show up in name and level.
            d->setTextValue(offered.at(1));
            d->accept();
        });
    QCOMPARE(label, QString("\"two.opm\" holds 3 patches. Open:"));
    QCOMPARE(offered, QStringList({ "@:4 Low Horn", "@:9 High Horn", "@:12 Last" }));
    QCOMPARE(Field(e.window, "Text15")->text(), QString("High Horn"));
    QCOMPARE(Field(e.window, "Text3_2")->text(), QString("44"));
    QVERIFY(e.window->instrumentFilePath().isEmpty()); // OPM is not written

    // Cancelled, nothing changes.
    const QStringList before = FieldStates(*e.window);
    // The fields hold "High Horn" from the first round. Cancelling has to report false and leave
    // them alone, even though the file itself can be read.
    WhileModal<QInputDialog>([&] { QVERIFY(!e.window->openInstrumentFile(path)); },
        [](QInputDialog* d) { d->reject(); });
    QCOMPARE(FieldStates(*e.window), before);
}

#ifdef TOT_SHARED_PATCHES
// A value too large for its register is not an error here: the file opens, openInstrumentFile
// returns true, and the message tells what was changed.
void TestInstrumentPatch::bitsTheChipIgnoresAreShownWhenOpened()
{
    Editing e;
    const QString path = SharedPatchFile("tl-bit7.y12");
    QCOMPARE(BoxText([&] { QVERIFY(e.window->openInstrumentFile(path)); }),
        QString("Read from \"tl-bit7.y12\" as the chip reads it: byte 33 (OP2 TL) is 153, outside "
                "0-127; read as 25, the bits the chip takes; byte 49 (OP4 TL) is 153, outside "
                "0-127; read as 25, the bits the chip takes."));
    // 153 is 128 + 25, and keeping the low seven bits leaves 25.
    QCOMPARE(Field(e.window, "Text3_1")->text(), QString("25"));
    QCOMPARE(Field(e.window, "Text15")->text(), QString("Sonic the Hedgeh"));
}
#endif

void TestInstrumentPatch::savedAsTfiAndOpenedAgainFillsTheSameFields()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Tubular.tfi");
    Editing first(kDefaultPatch);
    // What a user types: each operator's fields and the channel's, as TFI keeps them, with
    // each operator's values a step apart (DT: up 1, up 2, down 1, down 3).
    const int detunes[] = { 1, 2, 5, 7 };
    // The values for OP1 in the order of the names in texts; the loop adds n, so OP4 is 3 higher.
    // Attack rate runs 28, 29, 30, 31 and ends exactly at its limit. As the operators differ, a
    // file written or read with two of them swapped would be noticed.
    const int values[] = { 3, 21, 0, 28, 9, 4, 7, 6, 8 };
    const char* texts[]
        = { "Text2", "Text3", "Text4", "Text5", "Text7", "Text8", "Text9", "Text10", "Text11" };
    for (int n = 0; n < 4; ++n) {
        Field(first.window, QString("Text1_%1").arg(n))->setText(QString::number(detunes[n]));
        for (int r = 0; r < 9; ++r)
            Field(first.window, QString("%1_%2").arg(texts[r]).arg(n))
                ->setText(QString::number(values[r] + n));
    }
    Field(first.window, "Text6")->setText("6");
    Field(first.window, "Text14")->setText("3");
    // The same as the file's base name. The name in an opened TFI file is taken from the file
    // name, so another text here would make the comparison of all fields fail.
    Field(first.window, "Text15")->setText("Tubular");
    QVERIFY(first.window->markedFields().isEmpty());
    // No question is expected: nothing was set that TFI cannot keep, and no code here would answer
    // a message box.
    QVERIFY(first.window->saveInstrumentFile(path));
    QCOMPARE(first.window->instrumentFilePath(), path);

    // Starts from a built-in patch instead of the default one, so matching fields have to come
    // from the file.
    Editing second(BuiltInPatches()[6]);
    QVERIFY(second.window->openInstrumentFile(path));
    QCOMPARE(FieldStates(*second.window), FieldStates(*first.window));
    QCOMPARE(second.window->instrumentFilePath(), path);
}

void TestInstrumentPatch::fileMenuGoesThroughTheFileDialogs()
{
    QTemporaryDir dir;
    Editing e;
    e.window->onFieldsChanged = {};
    // Takes out the things a TFI file does not keep: AMS, FMS, the AM box of OP2 and the silent
    // right speaker. Otherwise saving would stop at a question that this test does not answer.
    Field(e.window, "Text12")->setText("0");
    Field(e.window, "Text13")->setText("0");
    Box(e.window, "Check1_1")->setChecked(false);
    Box(e.window, "Check3")->setChecked(true);
    // The dialog offers the patch's name; a name typed without an extension takes the chosen
    // type's (TFI first).
    QString offered;
    WhileModal<QFileDialog>([&] { e.window->mnuSaveAs->trigger(); },
        [&](QFileDialog* dialog) {
            offered = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
            // Leaving the dialog without a choice must not set a file path, which is checked right
            // after.
            dialog->reject();
        });
    QCOMPARE(offered, QString("Glass Bell.tfi"));
    QVERIFY(e.window->instrumentFilePath().isEmpty());
    // The name typed is "menu" without an extension, and the file expected on disk is "menu.tfi".
    QVERIFY(PickInFileDialog([&] { e.window->mnuSaveAs->trigger(); }, dir.filePath("menu")));
    const QString saved = dir.filePath("menu.tfi");
    QCOMPARE(e.window->instrumentFilePath(), saved);
    // Reads the file with the patch reader and not through a window, so a mistake shared by saving
    // and opening in the window cannot hide.
    const PatchFileRead read = ReadPatchFile(saved.toStdString());
    QVERIFY2(read.ok, read.error.c_str());

    // "Save Instrument" writes to the same file without asking.
    Field(e.window, "Text3_0")->setText("3");
    e.window->mnuSave->trigger();
    // The file is read again: 3 is there only if the command wrote to the path remembered from
    // "Save Instrument As...".
    QCOMPARE(int(ReadPatchFile(saved.toStdString()).patch.operators[0].totalLevel), 3);

    Editing other(kDefaultPatch);
    QVERIFY(PickInFileDialog([&] { other.window->mnuOpen->trigger(); }, saved));
    QCOMPARE(Field(other.window, "Text3_0")->text(), QString("3"));
    // The name is now "menu" and not "Glass Bell": it comes from the file name, not from the patch
    // that was saved.
    QCOMPARE(Field(other.window, "Text15")->text(), QString("menu"));
}

void TestInstrumentPatch::savingAsksBeforeLeavingOutWhatTheFormatCannotKeep()
{
    QTemporaryDir dir;
    Editing e; // AM on OP2, AMS, FMS, right speaker off
    const QString tfi = dir.filePath("lossy.tfi");
    // "No" makes the save report false, and no file may be left behind, not even an empty one.
    QCOMPARE(BoxText([&] { QVERIFY(!e.window->saveInstrumentFile(tfi)); }, QMessageBox::No),
        QString("A TFI file does not keep AM, AMS, FMS, Left/Right. Save the patch without it?"));
    QVERIFY(!QFile::exists(tfi));
    // The same call answered with "Yes" writes the file; the text of the box was already checked
    // above.
    BoxText([&] { QVERIFY(e.window->saveInstrumentFile(tfi)); }, QMessageBox::Yes);
    QVERIFY(QFile::exists(tfi));

    Box(e.window, "Check3")->setChecked(true);
    const QString dmp = dir.filePath("kept.dmp");
    QVERIFY(e.window->saveInstrumentFile(dmp)); // DMP keeps all of it: no question
    FmPatch expected = Sample();
    expected.right = 1;
    // The name does not survive the trip: after reading it is the base name of "kept.dmp".
    expected.name = "kept";
    QVERIFY(ReadPatchFile(dmp.toStdString()).patch == expected);
}

// Three reasons for failure, one after the other: a folder that does not exist, an extension that
// can be read but not written, and a field out of range. Each names the full path and makes
// saveInstrumentFile return false.
void TestInstrumentPatch::saveFailureIsShownNamingTheFile()
{
    QTemporaryDir dir;
    Editing e(kDefaultPatch);
    const QString nowhere = dir.filePath("no/such/folder.dmp");
    QCOMPARE(BoxText([&] { QVERIFY(!e.window->saveInstrumentFile(nowhere)); }),
        "Cannot create \"" + nowhere + "\": No such file or directory");
    const QString opm = dir.filePath("bank.opm");
    QCOMPARE(BoxText([&] { QVERIFY(!e.window->saveInstrumentFile(opm)); }),
        "Cannot write \"" + opm
            + "\": patches are saved as TFI or DMP (a name ending in .tfi or .dmp)");
    // 200 is above the limit of 127 for a total level, so there is no complete patch to write.
    Field(e.window, "Text3_2")->setText("200");
    const QString tfi = dir.filePath("x.tfi");
    QCOMPARE(BoxText([&] { QVERIFY(!e.window->saveInstrumentFile(tfi)); }),
        "Cannot write \"" + tfi + "\": the fields marked in red hold no value in their range.");
    // The fields are checked before the file is created, so a refused save leaves nothing on disk.
    QVERIFY(!QFile::exists(tfi));
    // The bad text stays for the user to correct; it is neither cleared nor cut to the limit.
    QCOMPARE(Field(e.window, "Text3_2")->text(), QString("200"));
    // None of the three failed saves may be remembered as the current file.
    QVERIFY(e.window->instrumentFilePath().isEmpty());
}

// The window is used without editPatch, so the checks that belong to composer mode must stay off:
// 300 would be marked there, but here it is plain text.
void TestInstrumentPatch::classicWindowMarksNothingAndItsMenuDoesNothing()
{
    Instrument window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QLineEdit* tl = Field(&window, "Text3_0");
    const QPalette palette = tl->palette();
    tl->setText("300");
    QCOMPARE(tl->palette(), palette);
    QCOMPARE(tl->toolTip(), QString());
    QVERIFY(!window.editsPatch());
    // The submenu is created for composer mode; here the pointer is null, so code that uses it has
    // to ask first.
    QVERIFY(!window.mnuBuiltIn);
    for (QAction* action : { window.mnuOpen, window.mnuSave, window.mnuSaveAs }) {
        action->trigger();
        // Gives a dialog that was opened through the event loop the chance to appear before the
        // next line looks for one.
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }
}

QTEST_MAIN(TestInstrumentPatch)
#include "tst_instrument_patch.moc"
