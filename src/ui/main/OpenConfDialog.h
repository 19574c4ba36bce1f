#pragma once
// The Open configuration dialog: lists the configurations with what tells them apart (last
// change, device type, rows, buffer bytes, last update), filters them as the user types, and
// renames, duplicates and deletes them. Returns the one chosen.

#include "core/configs/ConfigurationList.h"
#include "core/configs/ConfigurationOps.h"
#include "core/workspace/AppState.h"
#include "ui/shared/OkCancelDialog.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace cf::platform {
class Trash;
}

namespace cf::ui {

class TFOpenConf : public OkCancelDialog {
    Q_OBJECT
public:
    // `trash`: where Delete moves a configuration; none asks again and removes it for good.
    TFOpenConf(AppState& st, QWidget* parent, platform::Trash* trash = nullptr);

    // Rebuilds the list and preselects the active configuration (ignoring ASCII case), else the
    // first line; empties the filter; runs at every showing.
    void FormShow() override;
    void ListBox1Click();
    void Set_Lang() override;

    // Rename, Duplicate and Delete of the selected configuration (buttons, context menu). Each
    // asks what it needs, reports a refusal and rebuilds the list.
    void Btn_RenameClick();
    void Btn_DuplicateClick();
    void Btn_DeleteClick();

    // The configuration names of the current showing, in the order they were read (by name).
    const std::vector<std::string>& SL() const { return SL_; }
    // The selected name, as its folder is named: the dialog's result after OK; empty when the
    // list is empty.
    const std::string& Name_Conf() const { return Name_Conf_; }
    // True once a rename or delete changed the active or remembered configuration during this
    // showing (the settings are then to be saved).
    bool State_Changed() const { return stateChanged_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void Fill_List(const std::string& select);
    void Apply_Filter();
    QTreeWidgetItem* Selected_Item() const;
    std::string Selected_Name() const;
    // Asks for a name in a small modal box; false when cancelled.
    bool Ask_Name(const QString& title, const QString& prompt, QString& name);
    // Rename and Duplicate of `from`: asks for a name (title and prompt text entries, `name`
    // offered first) and hands it to `apply`, until the name is taken (the list is then rebuilt
    // and shows it), the user cancels or `apply` gives no status. A refusal is shown; one about
    // the name is asked again with the name as typed.
    void Ask_Name_Until_Taken(
        int title, int prompt, const std::string& from, QString name,
        const std::function<std::optional<ManageStatus>(const std::string&)>& apply);
    // Shows why an operation was refused; `to` is the name asked for, when there is one.
    void Report(const std::string& name, const ManageStatus& r, const std::string& to = {});
    void Update_Buttons();

    platform::Trash* trash_;
    std::vector<std::string> SL_;
    std::vector<ConfigurationInfo> infos_;
    std::string Name_Conf_;
    bool stateChanged_ = false;
    QLineEdit* E_Filter;
    QTreeWidget* ListBox1;
    QPushButton* Btn_Rename;
    QPushButton* Btn_Duplicate;
    QPushButton* Btn_Delete;
    QAction* A_Rename;
    QAction* A_Duplicate;
    QAction* A_Delete;
};

} // namespace cf::ui
