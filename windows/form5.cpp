/*
 * Builds a form of fixed size from one layout table and fills its combo box with the five effect
 * kinds. The constructor does all of it in order: the controls are created first, then Combo1 is
 * looked up by name and filled, and the size is fixed last. Of the five frames, the first two hold
 * fields, while the other three have only a caption.
 */
#include "windows/form5.h"

#include "windows/control_table.h"
#include "windows/tool_window.h"

#include <QComboBox>

namespace {

// Only Combo1 and Text2 use this font; the other rows name none and leave that member at its
// default.
constexpr FontRequest kBold { "MS Sans Serif", 8.25, true };

// Labels have no size: they fit their text. Positions inside a frame are relative to it.
const ControlRow kForm5Layout[] = {
    { "Label1_0", ControlKind::Label, "", { 8, 8, 0, 0 }, "Select F-X Type:" },
    { "Combo1", ControlKind::ComboBox, "", { 96, 8, 249, 21 }, "Combo1", kBold },
    { "Label1_3", ControlKind::Label, "", { 8, 32, 0, 0 }, "Enter a Name:" },
    { "Text2", ControlKind::TextField, "", { 96, 32, 249, 19 }, "Text2", kBold },
    { "Frame1", ControlKind::Frame, "", { 0, 56, 353, 65 }, "DAC Sample" },
    { "Label1_1", ControlKind::Label, "Frame1", { 8, 16, 0, 0 }, "FileName:" },
    { "Text1", ControlKind::TextField, "Frame1", { 64, 16, 249, 19 }, "Text1" },
    { "Command1", ControlKind::Button, "Frame1", { 320, 16, 25, 17 }, "..." },
    { "Label1_2", ControlKind::Label, "Frame1", { 8, 40, 0, 0 }, "Sample Size:" },
    { "Frame2", ControlKind::Frame, "", { 0, 120, 353, 89 }, "PSG Noise" },
    { "Check2", ControlKind::CheckBox, "Frame2", { 8, 16, 129, 17 }, "Periodic / White Noise" },
    { "Check1", ControlKind::CheckBox, "Frame2", { 184, 16, 153, 17 },
        "Use Tone 3 For Shift Rate" },
    { "Label1_5", ControlKind::Label, "Frame2", { 8, 40, 0, 0 }, "Tone 3 Frequency:" },
    { "Text4", ControlKind::TextField, "Frame2", { 104, 40, 65, 19 }, "Text4" },
    { "Label1_4", ControlKind::Label, "Frame2", { 184, 40, 0, 0 }, "Shift Rate:" },
    { "Text3", ControlKind::TextField, "Frame2", { 240, 40, 105, 19 }, "Text3" },
    { "Label1_6", ControlKind::Label, "Frame2", { 8, 64, 0, 0 }, "Noise Attenuation:" },
    { "Text5", ControlKind::TextField, "Frame2", { 104, 64, 65, 19 }, "Text5" },
    { "Frame3", ControlKind::Frame, "", { 0, 208, 353, 89 }, "PSG Sequence" },
    { "Frame4", ControlKind::Frame, "", { 0, 296, 353, 105 }, "Instrument Patcher" },
    { "Frame5", ControlKind::Frame, "", { 0, 400, 353, 97 }, "Assembly Language Module" },
};

// In the order of the frames from top to bottom, so entry 0 corresponds to Frame1 and entry 4 to
// Frame5.
const char* const kEffectKinds[] = {
    "DAC Sample",
    "PSG Noise",
    "PSG Sequence",
    "YM2612 Instrument Patch",
    "Custom Assembly Module",
};

} // namespace

Form5::Form5(QWidget* parent)
    : QWidget(parent, kToolWindowFlags)
{
    BuildToolWindow(this, "Add F-X", kForm5Layout);
    auto* combo = ControlNamed<QComboBox>(this, "Combo1");
    for (const char* kind : kEffectKinds)
        combo->addItem(QString::fromLatin1(kind));
    // Filling the list selects its first entry; the field shows its own initial text.
    combo->setCurrentIndex(-1);
    // Must follow the index change, which would otherwise overwrite the text of an editable box.
    combo->setEditText("Combo1");
    // Leaves room for the frames, which are 353 wide, the last of them ending at 400 + 97 = 497.
    setFixedSize(357, 511);
}
