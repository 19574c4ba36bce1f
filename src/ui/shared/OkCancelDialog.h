#pragma once
// The shape of the New and Open dialogs: the title panel across the top, the dialog's own controls
// under one label (Label1), 12 px in from the sides, and the strip P_Button across the bottom with
// Btn_OK and Btn_Cancel at its right; Cancel closes the dialog.

#include "ui/shared/TitledDialog.h"

#include <functional>
#include <initializer_list>
#include <vector>

class QFrame;
class QLabel;
class QPushButton;

namespace cf::ui {

class OkCancelDialog : public TitledDialog {
    Q_OBJECT
protected:
    // The title panel, then Label1.
    OkCancelDialog(const char* name, AppState& st, QWidget* parent, Qt::WindowFlags flags);

    // The strip P_Button with Btn_OK and Btn_Cancel, each with its glyph and at least 90 wide.
    // `leading`, when given, makes the buttons (children of the strip it is passed) that stand at
    // the strip's left, before OK and Cancel.
    void Build_Button_Strip(
        const std::function<std::vector<QPushButton*>(QWidget* strip)>& leading = {});
    // Lays the window out: the title, Label1 and `controls` under it, the strip. `grows`, one of
    // `controls`, takes the room the window has beyond what the controls need; without it that
    // room stays below them.
    void Lay_Out(std::initializer_list<QWidget*> controls, QWidget* grows = nullptr);

    // The text entries of the shape's controls, each dialog its own.
    struct Texts {
        int caption;     // the window's caption
        int description; // under the software code
        int label;       // Label1
        int ok;          // Btn_OK
        int cancel;      // Btn_Cancel
    };
    void Set_Dialog_Texts(const Texts& texts);

    QLabel* Label1;
    QFrame* P_Button = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
};

} // namespace cf::ui
