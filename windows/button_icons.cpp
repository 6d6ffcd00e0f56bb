#include "windows/button_icons.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPointer>

#include <map>

namespace {

// Owned by the application object, so that the icons go before the application does.
class IconKeeper : public QObject {
public:
    using QObject::QObject;
    std::map<QStyle::StandardPixmap, QIcon> icons;
};

IconKeeper& Keeper()
{
    static QPointer<IconKeeper> keeper;
    if (!keeper)
        keeper = new IconKeeper(qApp);
    return *keeper;
}

// The icon a dialog button box gives each standard button.
struct ButtonIcon {
    QMessageBox::StandardButton button;
    QStyle::StandardPixmap kind;
};

constexpr ButtonIcon kButtonIcons[] = {
    { QMessageBox::Ok, QStyle::SP_DialogOkButton },
    { QMessageBox::Cancel, QStyle::SP_DialogCancelButton },
    { QMessageBox::Yes, QStyle::SP_DialogYesButton },
    { QMessageBox::No, QStyle::SP_DialogNoButton },
    { QMessageBox::Save, QStyle::SP_DialogSaveButton },
    { QMessageBox::Open, QStyle::SP_DialogOpenButton },
    { QMessageBox::Close, QStyle::SP_DialogCloseButton },
    { QMessageBox::Discard, QStyle::SP_DialogDiscardButton },
    { QMessageBox::Apply, QStyle::SP_DialogApplyButton },
    { QMessageBox::Reset, QStyle::SP_DialogResetButton },
    { QMessageBox::Help, QStyle::SP_DialogHelpButton },
};

} // namespace

const QIcon& KeptStandardIcon(QStyle::StandardPixmap kind)
{
    auto& icons = Keeper().icons;
    auto it = icons.find(kind);
    if (it == icons.end())
        it = icons.emplace(kind, QApplication::style()->standardIcon(kind)).first;
    return it->second;
}

void UseKeptButtonIcons(QMessageBox& box)
{
    // A box with a style of its own made its icons from that style.
    if (box.style() != QApplication::style())
        return;
    for (const ButtonIcon& entry : kButtonIcons) {
        QAbstractButton* const button = box.button(entry.button);
        // A style whose buttons carry no icons gave none: leave it so.
        if (button && !button->icon().isNull())
            button->setIcon(KeptStandardIcon(entry.kind));
    }
}
