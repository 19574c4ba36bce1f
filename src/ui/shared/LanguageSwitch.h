#pragma once
// The chosen language for the whole program: Qt's own texts (standard buttons, file dialogs,
// the context menus of text fields) from the toolkit's translations, and every window, shown or
// hidden, re-reading its texts at once when the language changes.

#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace cf::ui {

// The toolkit's translation file for `languageName` ("Italiano" gives qtbase_it.qm in Qt's
// translations folder); empty for English and for a language the toolkit has no code for.
QString Toolkit_Translation_File(const std::string& languageName);

// Loads the toolkit's translation for `languageName` in place of the one loaded before (none for
// English). False when the language has a translation file that could not be loaded: Qt's own
// texts then stay English.
bool Load_Toolkit_Translation(const std::string& languageName);

// Tells every window, shown or hidden, that the language changed, before it returns: each one
// that follows the language re-reads its texts.
void Announce_Language_Change();

// Calls `setLang` whenever `window` is told that the language changed.
void Follow_Language(QWidget* window, std::function<void()> setLang);

} // namespace cf::ui
