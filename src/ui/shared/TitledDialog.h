#pragma once
// What the dialogs with a title panel share (New, Open, the update wizards, the software
// options): the panel across the top with the software code and the dialog's description, the
// texts taken at creation and again at every change of language (Set_Lang), and FormShow at every
// showing the program asks for (not at the window system's own, such as a restore).

#include "core/workspace/AppState.h"

#include <QDialog>

namespace cf::ui {

class TitlePanel;

class TitledDialog : public QDialog {
    Q_OBJECT
public:
    // Every showing.
    virtual void FormShow() = 0;
    // Puts the texts of the language into the window.
    virtual void Set_Lang() = 0;

protected:
    // Named `name`, with the title panel (created first, so it comes first in the window).
    TitledDialog(const char* name, AppState& st, QWidget* parent, Qt::WindowFlags flags);

    // Set_Lang now and again at every change of language; from the dialog's constructor, once
    // its controls are there.
    void Follow_Language_Texts();
    // The window's caption and the description under the code: text entries `caption` and
    // `description`.
    void Set_Titles(int caption, int description);

    void showEvent(QShowEvent* event) override;

    AppState& st_;
    TitlePanel* P_Title;
};

// Moves a top-level window whose frame stands out of its screen's available area back into it
// (as far as it fits: its top left corner stays on the screen).
void Keep_On_Screen(QWidget* window);

} // namespace cf::ui
