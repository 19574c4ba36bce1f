#pragma once
// The New configuration dialog: asks for a name and creates the configuration.

#include "core/workspace/AppState.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace cf::ui {

class TitlePanel;

class TFNew_Project : public QDialog {
    Q_OBJECT
public:
    TFNew_Project(AppState& st, QWidget* parent);

    // Empties the name field and gives it the focus; runs at every showing.
    void FormShow();
    // Creates the configuration named in E_New_Proj: on success the dialog closes with OK and
    // the configuration is active; on an error the message is shown and the dialog stays open.
    void Btn_OKClick();
    void Set_Lang();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();

    AppState& st_;
    TitlePanel* P_Title;
    QLabel* Label1;
    QLineEdit* E_New_Proj;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;
};

} // namespace cf::ui
