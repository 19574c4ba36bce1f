#pragma once
// The New configuration dialog: asks for a name and creates the configuration.

#include "core/workspace/AppState.h"
#include "ui/shared/OkCancelDialog.h"

#include <string>

class QLineEdit;

namespace cf::ui {

// The message of a name refused with text `text` (30, 31 or 32): that text, and for 30 the
// reason the name cannot be used, naming the character. New, Rename and Duplicate show it.
QString Name_Error_Message(const AppState& st, int text, const std::string& name);

class TFNew_Project : public OkCancelDialog {
    Q_OBJECT
public:
    TFNew_Project(AppState& st, QWidget* parent);

    // Empties the name field and gives it the focus; runs at every showing.
    void FormShow() override;
    // Creates the configuration named in E_New_Proj: on success the dialog closes with OK and
    // the configuration is active; on an error the message is shown and the dialog stays open.
    void Btn_OKClick();
    void Set_Lang() override;

private:
    void FormCreate();

    QLineEdit* E_New_Proj;
};

} // namespace cf::ui
