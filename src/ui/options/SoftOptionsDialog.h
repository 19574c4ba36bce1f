#pragma once
// The software options: the language of the program, picked from the language files six to a
// page, and the two internet switches with a version check on request.

#include "core/workspace/AppState.h"
#include "ui/shared/Services.h"
#include "ui/shared/TitledDialog.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

namespace cf::ui {

class UpdateTimer;

class TFSoftOptions : public TitledDialog {
    Q_OBJECT
public:
    TFSoftOptions(AppState& st, const Services& services, QWidget* parent = nullptr);

    // The main window's Change_Language, run after a confirmed pick; without it every window is
    // told of the change directly.
    void setChangeLanguage(std::function<void()> changeLanguage);
    // The main window's update timer, armed or stopped by OK.
    void setUpdateTimer(UpdateTimer* timer) { timer_ = timer; }

    // Puts the texts of the table into the window.
    void Set_Lang() override;
    // Asks the maker's web server for its version: true when it is newer than this program's.
    // Every failure counts as false.
    bool Check_Version();

    // Reads the language files anew and shows page 1.
    void Create_Lang_List();
    // Draws language page `Num_Page` (counted from 1).
    void Update_Lang_Page(int Num_Page);
    // A click on the picture or name of slot `slot` (1 to 6).
    void LangClick(int slot);
    // CB_Update is enabled when CB_En_Con is ticked; Btn_Check_Update when CB_Update is enabled
    // and ticked.
    void Update_CheckBox();

    const std::vector<std::string>& languages() const { return SL_Languages; }
    int shownPage() const { return Show_Page; }
    const std::string& languageInUse() const { return Language_In_Use; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow() override;
    void Btn_NextClick(bool next);
    void Btn_Check_UpdateClick();
    void LL_Check_UpdateLinkClick(const QString& link);
    void Btn_OKClick();
    int pageCount() const;
    QWidget* buildLanguageTab();
    QWidget* buildConnectionTab();

    Services services_;
    std::function<void()> changeLanguage_;
    UpdateTimer* timer_ = nullptr;

    std::vector<std::string> SL_Languages;
    int Show_Page = 1;
    std::string Language_In_Use;

    QTabWidget* PC_Options = nullptr;
    QWidget* TS_Language = nullptr;
    QWidget* TS_Con_Options = nullptr;
    QLabel* L_Sel_Lang = nullptr;
    QLabel* L_Page_Lang = nullptr;
    std::array<QLabel*, 6> I_L{};
    std::array<QLabel*, 6> L_L{};
    QPushButton* Btn_Prev = nullptr;
    QPushButton* Btn_Next = nullptr;
    QCheckBox* CB_En_Con = nullptr;
    QCheckBox* CB_Update = nullptr;
    QPushButton* Btn_Check_Update = nullptr;
    QLabel* LL_Check_Update = nullptr;
    QLabel* L_Units = nullptr;
    QComboBox* CB_Units = nullptr; // the catalog's SI units or nautical ones, for the windows
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
};

} // namespace cf::ui
