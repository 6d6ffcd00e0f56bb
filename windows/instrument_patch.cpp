// The instrument editor in composer mode: the fields as one patch, their ranges, and the
// File menu's patch files and built-in patches.
#include "windows/instrument.h"

#include "patch/builtin_patches.h"
#include "patch/patch_fields.h"
#include "patch/patch_file.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>

namespace {

// The controls of an operator column by the patch field they hold (named control_n).
struct OperatorControl {
    const char* control;
    OperatorField field;
};

// findPatchControls walks this table once per column, so its order is also the order in which
// markedFields lists names and storePatch picks the field to focus.
constexpr OperatorControl kOperatorControls[] = {
    { "Text1", OperatorField::Detune },
    { "Text2", OperatorField::Multiple },
    { "Text3", OperatorField::TotalLevel },
    { "Text4", OperatorField::RateScaling },
    { "Text5", OperatorField::AttackRate },
    { "Check1", OperatorField::AmplitudeModulation },
    { "Text7", OperatorField::FirstDecayRate },
    { "Text8", OperatorField::SecondDecayRate },
    { "Text9", OperatorField::SustainLevel },
    { "Text10", OperatorField::ReleaseRate },
    { "Text11", OperatorField::SsgEg },
};

// These controls exist once, so the name is used as it stands, without a column suffix.
struct ChannelControl {
    const char* control;
    ChannelField field;
};

constexpr ChannelControl kChannelControls[] = {
    { "Text6", ChannelField::Algorithm },
    { "Text12", ChannelField::AmSensitivity },
    { "Text13", ChannelField::FmSensitivity },
    { "Text14", ChannelField::Feedback },
    { "Check2", ChannelField::Left },
    { "Check3", ChannelField::Right },
};

// Must not be empty: checkField uses it as the tooltip, and a non-empty tooltip is what
// markedFields takes as the mark.
const QString kNameFault = QStringLiteral("The name may not hold a control character");

// Refuses codes below 0x20 and 0x7F, so a tab (0x09) fails. An empty name passes.
bool NameIsClean(const QString& name)
{
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    return true;
}

// Paths go to the patch functions in the file system's encoding, whereas names and messages coming
// back through Text() are read as UTF-8.
std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

} // namespace

// Fills m_controls with 4 * 11 operator entries followed by 6 channel entries. It appends without
// clearing, so it may run only once per window; the assertion at the top of editPatch guards that.
void Instrument::findPatchControls()
{
    for (int n = 0; n < 4; ++n) {
        for (const OperatorControl& c : kOperatorControls) {
            const QString name = QString::fromLatin1(c.control) + u'_' + QString::number(n);
            PatchControl control;
            control.op = n;
            control.field = static_cast<int>(c.field);
            // The field decides which widget type is looked up, and findChild gives null when the
            // named control is of another type. A change of control kind in the layout table
            // therefore has to be made here too. Exactly one of box and edit is set, and the other
            // methods branch on which one it is.
            if (c.field == OperatorField::AmplitudeModulation)
                control.box = m_clientArea->findChild<QCheckBox*>(name);
            else
                control.edit = m_clientArea->findChild<QLineEdit*>(name);
            Q_ASSERT(control.box || control.edit);
            m_controls.push_back(control);
        }
    }
    for (const ChannelControl& c : kChannelControls) {
        PatchControl control;
        // op keeps its default of -1, which marks the entry as a channel field wherever m_controls
        // is read.
        control.field = static_cast<int>(c.field);
        if (c.field == ChannelField::Left || c.field == ChannelField::Right)
            control.box = m_clientArea->findChild<QCheckBox*>(c.control);
        else
            control.edit = m_clientArea->findChild<QLineEdit*>(c.control);
        Q_ASSERT(control.box || control.edit);
        m_controls.push_back(control);
    }
    m_name = m_clientArea->findChild<QLineEdit*>("Text15");
    Q_ASSERT(m_name);
}

// Turns the plain screen into a patch editor. The controls must be found before anything is
// connected or filled, and the first fill comes last, once the mode flag and the connections are
// in place.
void Instrument::editPatch(const FmPatch& patch, std::function<void(const FmPatch&)> store)
{
    Q_ASSERT(!m_editsPatch);
    m_editsPatch = true;
    m_store = std::move(store);
    findPatchControls();
    // Taken before any field can be marked, so that checkField has an unmarked palette to go back
    // to.
    m_fieldPalette = m_name->palette();
    for (const PatchControl& c : m_controls) {
        if (c.edit) {
            QLineEdit* edit = c.edit;
            connect(edit, &QLineEdit::textChanged, this, [this, edit] { fieldEdited(edit); });
        } else {
            connect(c.box, &QCheckBox::toggled, this, [this] { fieldEdited(nullptr); });
        }
    }
    connect(m_name, &QLineEdit::textChanged, this, [this] { fieldEdited(m_name); });

    connect(mnuOpen, &QAction::triggered, this, [this] { mnuOpen_Click(); });
    connect(mnuSave, &QAction::triggered, this, [this] { mnuSave_Click(); });
    connect(mnuSaveAs, &QAction::triggered, this, [this] { mnuSaveAs_Click(); });
    mnuFile->addSeparator();
    mnuBuiltIn = mnuFile->addMenu("Built-in Patch");
    mnuBuiltIn->setObjectName("mnuBuiltIn");
    for (const FmPatch& builtIn : BuiltInPatches()) {
        QAction* action = mnuBuiltIn->addAction(Text(builtIn.name));
        // The action keeps a reference to the patch, not a copy, so the list from BuiltInPatches()
        // has to outlive this window.
        connect(action, &QAction::triggered, this, [this, &builtIn] { setFields(builtIn); });
    }
    setFields(patch);
}

void Instrument::setFields(const FmPatch& patch)
{
    Q_ASSERT(m_editsPatch);
    // Each setText or setChecked that changes a control signals fieldEdited at once. The flag
    // silences those calls, as a half-filled form would mix old and new values and could reach
    // onFieldsChanged as a patch. One call after the loop then checks all the fields together.
    m_filling = true;
    for (const PatchControl& c : m_controls) {
        // A negative op selects the channel's values, otherwise op is the index of the operator. A
        // check box below shows any value other than 0 as checked.
        const std::uint8_t value = c.op < 0
            ? FieldValue(patch, static_cast<ChannelField>(c.field))
            : FieldValue(patch.operators[c.op], static_cast<OperatorField>(c.field));
        if (c.edit)
            c.edit->setText(QString::number(value));
        else
            c.box->setChecked(value != 0);
    }
    m_name->setText(Text(patch.name));
    m_filling = false;
    fieldEdited(nullptr);
}

// Reads the values from the controls themselves, not from the marks. It applies the same tests as
// checkField, FieldNumber against the field's maximum and NameIsClean, so the two agree on what is
// valid and must be changed together.
std::optional<FmPatch> Instrument::fieldsPatch() const
{
    FmPatch patch;
    for (const PatchControl& c : m_controls) {
        std::uint8_t value = 0;
        if (c.box) {
            value = c.box->isChecked() ? 1 : 0;
        } else {
            const std::uint8_t max = c.op < 0 ? RangeOf(static_cast<ChannelField>(c.field)).max
                                              : RangeOf(static_cast<OperatorField>(c.field)).max;
            // One text that FieldNumber does not accept ends the whole read, so a caller gets a
            // complete patch or none.
            const std::optional<std::uint8_t> number
                = FieldNumber(c.edit->text().toStdString(), max);
            if (!number)
                return std::nullopt;
            value = *number;
        }
        if (c.op < 0)
            SetFieldValue(patch, static_cast<ChannelField>(c.field), value);
        else
            SetFieldValue(patch.operators[c.op], static_cast<OperatorField>(c.field), value);
    }
    if (!NameIsClean(m_name->text()))
        return std::nullopt;
    patch.name = m_name->text().toStdString();
    return patch;
}

QStringList Instrument::markedFields() const
{
    // The tooltip serves as the mark, since checkField sets it to the fault and empties it when
    // the field is valid.
    QStringList marked;
    for (const PatchControl& c : m_controls) {
        if (c.edit && !c.edit->toolTip().isEmpty())
            marked << c.edit->objectName();
    }
    // m_name is null until editPatch has run; before that the list is simply empty.
    if (m_name && !m_name->toolTip().isEmpty())
        marked << m_name->objectName();
    return marked;
}

// Marks or clears one text field; true when it holds a value in its range.
bool Instrument::checkField(QLineEdit* edit)
{
    // Stays empty while the field is valid; the colour, the tooltip and the result all follow from
    // it.
    QString fault;
    if (edit == m_name) {
        if (!NameIsClean(edit->text()))
            fault = kNameFault;
    } else {
        for (const PatchControl& c : m_controls) {
            if (c.edit != edit)
                continue;
            const FieldRange range = c.op < 0 ? RangeOf(static_cast<ChannelField>(c.field))
                                              : RangeOf(static_cast<OperatorField>(c.field));
            if (!FieldNumber(edit->text().toStdString(), range.max)) {
                // Operators count from 0 in the code but from 1 on the screen, so op 2 is reported
                // as "OP3 ". A channel field gets no prefix.
                const QString where = c.op < 0 ? QString() : QStringLiteral("OP%1 ").arg(c.op + 1);
                fault = QStringLiteral("%1%2: a whole number from 0 to %3")
                            .arg(where, QString::fromLatin1(range.name))
                            .arg(range.max);
            }
        }
    }
    // Starts from the saved palette and not from the field's present one, so a corrected field
    // loses its red.
    QPalette palette = m_fieldPalette;
    if (!fault.isEmpty())
        palette.setColor(QPalette::Text, Qt::red);
    edit->setPalette(palette);
    edit->setToolTip(fault);
    return fault.isEmpty();
}

// `edit` is the field that changed, or none for a check box or a new patch (all fields).
void Instrument::fieldEdited(QLineEdit* edit)
{
    if (m_filling)
        return;
    if (edit) {
        checkField(edit);
    } else {
        // Check boxes have no range to check, so only entries with a text field are visited.
        for (const PatchControl& c : m_controls) {
            if (c.edit)
                checkField(c.edit);
        }
        checkField(m_name);
    }
    // The edited field may be valid while another is still marked; fieldsPatch then gives none and
    // the callback is not called.
    if (onFieldsChanged) {
        if (const std::optional<FmPatch> patch = fieldsPatch())
            onFieldsChanged(*patch);
    }
}

// Command2_Click closes the window only on true. On false nothing has been handed over, and the
// first marked field has the focus so that the user can correct it.
bool Instrument::storePatch()
{
    const std::optional<FmPatch> patch = fieldsPatch();
    if (!patch) {
        const QStringList marked = markedFields();
        if (!marked.isEmpty()) {
            if (auto* first = m_clientArea->findChild<QLineEdit*>(marked.front()))
                first->setFocus(Qt::OtherFocusReason);
        }
        return false;
    }
    // Without a store function the patch goes nowhere, but the result is still true and the window
    // closes.
    if (m_store)
        m_store(*patch);
    return true;
}

// Which patch of an OPM bank to open: none when the user cancels, the only one without
// asking. False, after a box, when the bank cannot be read.
bool Instrument::chooseBankPatch(const QString& path, PatchChoice& choice)
{
    // Read here only to list the entries; openInstrumentFile reads the patch itself afterwards,
    // with the index chosen here.
    const PatchBankRead bank = ReadPatchBank(LocalPath(path));
    if (!bank.ok) {
        QMessageBox::warning(this, "Open Instrument", Text(bank.error));
        return false;
    }
    // With fewer than two entries the choice keeps its defaults, and ReadPatchFile deals with the
    // file.
    if (bank.entries.size() < 2)
        return true;
    QStringList items;
    for (const OpmBankEntry& entry : bank.entries)
        items << QStringLiteral("@:%1 %2").arg(Text(entry.number), Text(entry.name));
    bool chosen = false;
    // The list is not editable, so the text that comes back is one of the items and indexOf finds
    // it. Cancelling is told apart by the flag, not by the text.
    const QString item = QInputDialog::getItem(this, "Open Instrument",
        QStringLiteral("\"%1\" holds %2 patches. Open:")
            .arg(QFileInfo(path).fileName())
            .arg(items.size()),
        items, 0, false, &chosen);
    if (!chosen)
        return false;
    choice.index = static_cast<std::size_t>(items.indexOf(item));
    return true;
}

// The fields and m_filePath stay as they were until the file has been read, so a cancelled or
// failed open loses nothing. Needs composer mode, as setFields asserts it.
bool Instrument::openInstrumentFile(const QString& path)
{
    // None for a path whose format is not recognised; the file still goes to ReadPatchFile, which
    // decides whether it can be read.
    const std::optional<PatchFormat> format = PatchFormatOfPath(LocalPath(path));
    PatchChoice choice;
    if (format == PatchFormat::Opm && !chooseBankPatch(path, choice))
        return false;
    const PatchFileRead read = ReadPatchFile(LocalPath(path), choice);
    if (!read.ok) {
        QMessageBox::warning(this, "Open Instrument", Text(read.error));
        return false;
    }
    setFields(read.patch);
    // A format that can be read but not written leaves no path behind, so "Save Instrument" then
    // asks for a file instead of writing over the one opened.
    m_filePath = format && CanWritePatchFormat(*format) ? path : QString();
    QStringList said;
    const QString file = QFileInfo(path).fileName();
    if (!read.notes.empty()) {
        QStringList notes;
        for (const std::string& note : read.notes)
            notes << Text(note);
        said << QStringLiteral("Left out of \"%1\", as a YM2612 patch has no place for it: %2.")
                    .arg(file, notes.join(", "));
    }
    if (!read.warnings.empty()) {
        QStringList lines;
        for (const std::string& warning : read.warnings)
            lines << Text(warning);
        said << QStringLiteral("Read from \"%1\" as the chip reads it: %2.")
                    .arg(file, lines.join("; "));
    }
    // Notes and warnings share one box. They do not make the open fail, as the patch is already in
    // the fields.
    if (!said.isEmpty())
        QMessageBox::information(this, "Open Instrument", said.join("\n\n"));
    return true;
}

bool Instrument::saveInstrumentFile(const QString& path)
{
    // Saves what the fields hold now. This does not call the store function, so saving to a file
    // does not hand the patch over as "OK" does.
    const std::optional<FmPatch> patch = fieldsPatch();
    if (!patch) {
        QMessageBox::warning(this, "Save Instrument",
            QStringLiteral("Cannot write \"%1\": the fields marked in red hold no value in "
                           "their range.")
                .arg(path));
        return false;
    }
    // For a path with no recognised or writable format the question about lost fields is skipped,
    // and the outcome rests on the error from SavePatchFile.
    const std::optional<PatchFormat> format = PatchFormatOfPath(LocalPath(path));
    if (format && CanWritePatchFormat(*format)) {
        QStringList lost;
        for (const std::string& field : FieldsLostInFormat(*patch, *format)) {
            if (field != "name") // the file's own name names the patch when it is opened
                lost << Text(field);
        }
        // Asked only when something besides the name would be lost. Any answer but Yes leaves the
        // file unwritten and returns false without a further box.
        if (!lost.isEmpty()
            && QMessageBox::question(this, "Save Instrument",
                   QStringLiteral("A %1 file does not keep %2. Save the patch without it?")
                       .arg(QString::fromLatin1(PatchFormatName(*format)), lost.join(", ")))
                != QMessageBox::Yes)
            return false;
    }
    const std::string error = SavePatchFile(*patch, LocalPath(path));
    if (!error.empty()) {
        QMessageBox::warning(this, "Save Instrument", Text(error));
        return false;
    }
    // Remembered only after a successful write, so a failed save leaves "Save Instrument" pointing
    // at the earlier file.
    m_filePath = path;
    return true;
}

void Instrument::mnuOpen_Click()
{
    // The dialog starts in the folder of the remembered file. Its second filter admits any file,
    // so the path may have an extension that PatchFormatOfPath does not know.
    const QString path
        = QFileDialog::getOpenFileName(this, "Open Instrument", QFileInfo(m_filePath).path(),
            QString::fromStdString(
                "Instrument patches (" + PatchExtensionList("*.", " ") + ");;All files (*)"));
    if (!path.isEmpty())
        openInstrumentFile(path);
}

void Instrument::mnuSave_Click()
{
    // The path is empty before the first open or save, and also after opening a format that cannot
    // be written.
    if (m_filePath.isEmpty())
        mnuSaveAs_Click();
    else
        saveInstrumentFile(m_filePath);
}

void Instrument::mnuSaveAs_Click()
{
    const QString tfi = QStringLiteral("TFI patch (*.tfi)");
    const QString dmp = QStringLiteral("DMP patch (*.dmp)");
    // Passed to the dialog as the type selected at first and changed by it to the user's choice,
    // which the extension step below relies on.
    QString filter = m_filePath.endsWith(".dmp", Qt::CaseInsensitive) ? dmp : tfi;
    // A patch not yet saved is offered under its name, without what a file name cannot hold.
    QString suggested = m_filePath;
    if (suggested.isEmpty()) {
        suggested = m_name->text().trimmed();
        suggested.replace(u'/', u'-');
        // A name of "Lead/Bass" becomes "Lead-Bass.tfi", an empty one "patch.tfi" and ".x" becomes
        // "patch.x.tfi", so the suggestion does not start with a dot.
        if (suggested.isEmpty() || suggested.startsWith(u'.'))
            suggested.prepend(QStringLiteral("patch"));
        suggested += QStringLiteral(".tfi");
    }
    QString path = QFileDialog::getSaveFileName(
        this, "Save Instrument As...", suggested, tfi + ";;" + dmp, &filter);
    if (path.isEmpty())
        return;
    // A name without an extension takes the chosen type's.
    if (!QFileInfo(path).fileName().contains(u'.'))
        path += filter == dmp ? ".dmp" : ".tfi";
    // Takes the same route as a plain save, with its range check and its question about lost
    // fields, and the new path is remembered there.
    saveInstrumentFile(path);
}
