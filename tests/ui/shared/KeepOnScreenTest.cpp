// A dialog that grows as it is filled stays on the screen, whatever its parent's place.

#include "ui/shared/TitledDialog.h"

#include "support/ui/Widgets.h"

#include "core/workspace/AppState.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace cf::ui::test {
namespace {

class GrowingDialog : public TitledDialog {
public:
    GrowingDialog(AppState& st, QWidget* parent, QSize grown)
        : TitledDialog("GrowingDialog", st, parent, {}), grown_(grown) {}
    void FormShow() override { resize(grown_); } // as the editors size themselves to their rows
    void Set_Lang() override {}

private:
    QSize grown_;
};

TEST(KeepOnScreen, ADialogThatGrowsWhenShownIsMovedBackOntoTheScreen) {
    cf::test::Ensure_Qt_App();
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    AppState st;
    QWidget parent;
    parent.setGeometry(room.right() - 150, room.bottom() - 150, 100, 100);
    parent.show();
    const QSize grown(room.width() * 3 / 4, room.height() * 3 / 4);
    GrowingDialog dialog(st, &parent, grown);
    dialog.show();
    EXPECT_TRUE(room.contains(dialog.frameGeometry()))
        << "dialog at " << dialog.x() << "," << dialog.y() << " on a screen of " << room.width()
        << "x" << room.height();
    EXPECT_EQ(dialog.size(), grown);
}

} // namespace
} // namespace cf::ui::test
