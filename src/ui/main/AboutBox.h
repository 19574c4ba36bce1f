#pragma once
// The About box: the product's code, version and document code, the link to the user guide and
// the links to the maker's home page.

#include "core/workspace/AppState.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QToolButton;

namespace cf::platform {
class UrlOpener;
}

namespace cf::ui {

class TFAbout : public QDialog {
    Q_OBJECT
public:
    // `urls` may be null: the links then do nothing.
    TFAbout(const AppState& st, platform::UrlOpener* urls, QWidget* parent);

    // Fills the values and sets the client area; runs at every showing.
    void FormShow();
    // Opens the maker's home page (the picture and the web label).
    void Open_Home_Page();
    // Opens the user guide beside the program (AppDir/guide/index.html) in the browser.
    void Open_User_Guide();
    // Puts the texts of the table into the box; the main window's Change_Language calls it.
    void Set_Lang();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString User_Guide_Path() const;
    void Show_Guide_Link();

    const AppState& st_;
    platform::UrlOpener* urls_;
    QToolButton* I_Logo;
    QLabel* L_Software;
    QLabel* L_SW_Desc;
    QLabel* L_SW_Code;
    QLabel* L_Version;
    QLabel* L_Doc_Code;
    QLabel* L_Web;
    QLabel* L_SW_Code_Caption;
    QLabel* L_Version_Caption;
    QLabel* L_Doc_Code_Caption;
    QLabel* L_Guide;
    QPushButton* Btn_OK;
};

} // namespace cf::ui
