#pragma once
// The Open configuration dialog: lists the configurations and returns the one chosen.

#include "core/workspace/AppState.h"

#include <QDialog>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace cf::ui {

class TitlePanel;

class TFOpenConf : public QDialog {
    Q_OBJECT
public:
    TFOpenConf(AppState& st, QWidget* parent);

    // Rebuilds the list and preselects the active configuration (ignoring ASCII case), else the
    // first line; runs at every showing.
    void FormShow();
    void ListBox1Click();
    void Set_Lang();

    // The configuration names of the current showing, in the order of the list.
    const std::vector<std::string>& SL() const { return SL_; }
    // The selected name, as its folder is named: the dialog's result after OK; empty when the
    // list is empty.
    const std::string& Name_Conf() const { return Name_Conf_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();

    AppState& st_;
    std::vector<std::string> SL_;
    std::string Name_Conf_;
    TitlePanel* P_Title;
    QLabel* Label1;
    QListWidget* ListBox1;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;
};

} // namespace cf::ui
