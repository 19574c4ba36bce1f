/*
 * Offer() stores an address and shows the button; a click hands the address stored last to the
 * fill callback.
 */
#include "ui/shared/AddressChoice.h"

#include "ui/shared/WindowKit.h"

namespace cf::ui {

LastAddressButton::LastAddressButton(const AppState& st, std::function<void(const QString&)> fill,
                                     QWidget* parent)
    : QPushButton(parent), st_(st) {
    setObjectName("Btn_LastAddress");
    setFlat(true);
    // Otherwise Enter in a dialog could press this button while it has the focus.
    setAutoDefault(false);
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    hide();
    connect(this, &QPushButton::clicked, this, [this, fill = std::move(fill)] {
        if (!address_.isEmpty()) fill(address_);
    });
}

void LastAddressButton::Offer(const std::string& address) {
    address_ = QStr(address);
    // The texts are built here, so a language change needs another Offer().
    setText(Tx(st_, kTxLastUsedAddress, {address_}));
    setToolTip(Tx(st_, kTxLastUsedAddressTip, {address_}));
    setVisible(!address_.isEmpty());
}

} // namespace cf::ui
