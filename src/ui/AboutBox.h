#pragma once
// The About box: fixed labels, the product's code, version and document code, and the links to
// the maker's home page.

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

protected:
    void showEvent(QShowEvent* event) override;

private:
    const AppState& st_;
    platform::UrlOpener* urls_;
    QToolButton* I_Logo;
    QLabel* L_Software;
    QLabel* L_SW_Desc;
    QLabel* L_SW_Code;
    QLabel* L_Version;
    QLabel* L_Doc_Code;
    QLabel* L_Web;
    QPushButton* Btn_OK;
};

} // namespace cf::ui
