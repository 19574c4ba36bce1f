// The two configuration editors as the main window shows them, from steps 2 and 3.

#include "support/ui/WindowTestSupport.h"

#include "core/workspace/ParGenFile.h"
#include "core/workspace/Workspace.h"

#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

namespace cf::ui::test {
namespace {

class EditorWiring : public MainWindowFixture {
protected:
    // The ASSERT leaves only this helper, so a test that calls it runs on even when no
    // configuration became active.
    void Start_With_Boat() {
        Start();
        std::filesystem::create_directories(Projects("Boat") + "/bin");
        Open_Configuration(st, "Boat");
        ASSERT_TRUE(Has_Active_Configuration(st));
        window->Set_Lang(); // the steps follow the configuration made active behind the window
    }
};

TEST_F(EditorWiring, StepTwoShowsTheCommunicationSettingsOfTheActiveConfiguration) {
    Start_With_Boat();
    QString shown;
    // The handler has to be in place before the button is clicked: it does its work on the dialog
    // and closes it through OK, and the checks after the click rely on both having happened.
    On_Modal([&shown](QDialog* dlg) {
        shown = dlg->objectName();
        Find_Child<QLineEdit>(dlg, "E_PORT")->setText("20000");
        Find_Child<QPushButton>(dlg, "Btn_OK")->click();
    });
    Child<QPushButton>("Btn_Prm_Gen")->click();
    EXPECT_EQ(shown, "TFParGen");
    EXPECT_TRUE(MessageBox::shown().isEmpty()) << MessageBox::lastShown().toStdString();
    ParGenSettings s;
    // Read_ParGen gives a value that tests false on success, hence ASSERT_FALSE; the port is read
    // from the file, not from the dialog.
    ASSERT_FALSE(Read_ParGen(Projects("Boat") + "/ParGen.xml", s));
    EXPECT_EQ(s.PORT, "20000");
}

TEST_F(EditorWiring, StepThreeShowsTheReceiveTableOfTheActiveConfiguration) {
    Start_With_Boat();
    QString shown;
    On_Modal([&shown](QDialog* dlg) {
        shown = dlg->objectName();
        Find_Child<QPushButton>(dlg, "Btn_OK")->click();
    });
    Child<QPushButton>("Btn_Receive_NMEA")->click();
    EXPECT_EQ(shown, "TFReceive_NMEA2000_Frame");
    std::string bytes;
    ASSERT_FALSE(Read_File(Projects("Boat") + "/RCobDef.xml", bytes));
    // OK without an edit still writes the file: an empty root element followed by the version
    // comment.
    EXPECT_EQ(bytes, "<COBID/><!--SW_VERSION = 2.003-->");
}

} // namespace
} // namespace cf::ui::test
