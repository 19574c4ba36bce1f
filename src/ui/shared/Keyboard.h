#pragma once
// Keyboard use of the windows: every push button, check box and radio button with a caption gets
// an access key (Alt and a letter of its caption), and a literal '&' in a translated text stays
// visible instead of turning into a mnemonic.
//
// The captions come from the text table and keep their text: the access key is a window-wide
// shortcut that presses the button, named in the button's tooltip, so no '&' is written into the
// caption. Letters are handed out per window, the first letters of words first, never twice.

#include <QKeySequence>

class QAbstractButton;
class QWidget;

namespace cf::ui {

// Assigns the access keys of `window` now and again whenever it is shown, activated or its texts
// change language. Call once from the window's constructor.
void Install_Keyboard(QWidget* window);

// Assigns (or re-assigns after the captions changed) the access keys of `window`'s buttons,
// escapes a literal '&' in button captions, group box titles, tab titles and buddy labels, and
// names the focusable controls for screen readers (Name_Controls).
void Assign_Access_Keys(QWidget* window);

// The access key given to `button`, empty if it has none.
QKeySequence Access_Key(const QAbstractButton* button);

} // namespace cf::ui
