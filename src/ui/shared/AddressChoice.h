#pragma once
// The second address offered beside a pre-filled converter address: a flat button "Last used:
// <address>" that fills the field(s) with the address used last. Both the Ethernet update wizard
// and the listening dialog show it; it is hidden when there is no second address to offer.

#include "core/workspace/AppState.h"

#include <QPushButton>
#include <functional>
#include <string>

namespace cf::ui {

class LastAddressButton : public QPushButton {
    Q_OBJECT
public:
    // `fill` receives the address when the button is pressed. The button keeps its place in the
    // layout while hidden, so the window does not change size when it appears.
    LastAddressButton(const AppState& st, std::function<void(const QString&)> fill,
                      QWidget* parent = nullptr);

    // Offers `address` (hidden when empty) in the window's current language.
    void Offer(const std::string& address);
    const QString& Address() const { return address_; }

private:
    const AppState& st_;
    QString address_;
};

} // namespace cf::ui
