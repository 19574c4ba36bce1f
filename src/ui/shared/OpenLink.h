#pragma once
// Opening a link from a window: the address goes to the URL opener, and an address that no
// browser opened is shown in an error box naming it, so the user can open it by hand.

#include "core/workspace/AppState.h"

#include <string>

class QWidget;

namespace cf::platform {
class UrlOpener;
}

namespace cf::ui {

// Does nothing without an opener or with an empty address (links turned off).
// The error box speaks the language `st` holds at the click.
void Open_Link(QWidget* parent, const AppState& st, platform::UrlOpener* urls,
               const std::string& url);

} // namespace cf::ui
