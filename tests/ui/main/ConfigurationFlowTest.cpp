#include "support/ui/WindowTestSupport.h"

#include "core/lang/TextTable.h"
#include "core/workspace/ParGenFile.h"
#include "core/workspace/SettingsFile.h"
#include "core/workspace/Workspace.h"
#include "ui/main/AboutBox.h"
#include "ui/main/NewProjectDialog.h"
#include "ui/main/OpenConfDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>

namespace cf::ui::test {
namespace {

namespace fs = std::filesystem;

// Adds short lookups to the main-window fixture. The dialogs belong to the window and outlive a
// showing, so their contents can still be read after they close.
class ConfigurationFlow : public MainWindowFixture {
protected:
    template <class W = QWidget> static W* In(QWidget* parent, const char* name) {
        return Find_Child<W>(parent, name);
    }
    // Reads what the list held at its last filling; it does not look at the disk.
    QStringList Listed() const {
        QStringList names;
        auto* list = Find_Child<QTreeWidget>(window->FOpenConf(), "ListBox1");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            names << list->topLevelItem(i)->text(0);
        return names;
    }
};

// ---- New configuration

TEST_F(ConfigurationFlow, NewDialogRefusesBadNamesAndStaysOpen) {
    fs::create_directories(Projects("Boat"));
    Start();
    TFNew_Project* dlg = window->FNew_Project();
    EXPECT_EQ(dlg->size(), QSize(331, 162));
    EXPECT_EQ(In<QLabel>(dlg, "L_SW_Code")->text(), "CF40718");
    EXPECT_EQ(dlg->windowTitle(), Text(kTxNewTitle));
    // With no refused text only the error is expected; otherwise a second line gives the reason
    // with that text filled in. An empty text, as for a leading dot, still asks for the second
    // line.
    struct Case {
        const char* name;
        int error;
        const char* refused; // the character the message names, or none
        int reason = kTxNameRefusedChar;
    };
    // Some names break two rules, and the expected message fixes which one is told: "../x" is
    // refused for its slash, not its leading dot, and ".." as a name that exists. "nul.txt" shows
    // that an extension does not hide a device name.
    for (const Case& c :
         {Case{"", kTxNameEmpty, nullptr}, Case{"Boat", kTxNameExists, nullptr},
          Case{"Sea Breeze/42", kTxNameInvalid, "/"}, Case{"../x", kTxNameInvalid, "/"},
          Case{"a\\b", kTxNameInvalid, "\\"}, Case{"..", kTxNameExists, nullptr},
          Case{"two\nlines", kTxNameInvalid, "U+000A", kTxNameRefusedControl},
          Case{"tab\there", kTxNameInvalid, "U+0009", kTxNameRefusedControl},
          Case{".hidden", kTxNameInvalid, "", kTxNameRefusedDot},
          Case{"Boat.", kTxNameInvalid, "", kTxNameRefusedEnd},
          Case{"nul.txt", kTxNameInvalid, "nul", kTxNameRefusedDevice}}) {
        SCOPED_TRACE(c.name);
        MessageBox::clear();
        // Shown without a modal loop, so the field and button can be driven directly from the
        // test.
        dlg->show();
        In<QLineEdit>(dlg, "E_New_Proj")->setText(c.name);
        In<QPushButton>(dlg, "Btn_OK")->click();
        // A refused character is named, with what a name may hold.
        const QString expected =
            c.refused ? Text(c.error) + '\n' + Tx(st, c.reason, {c.refused}) : Text(c.error);
        EXPECT_EQ(MessageBox::shown(), QStringList{expected});
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(In<QLineEdit>(dlg, "E_New_Proj")->text(), c.name); // kept as typed
        EXPECT_FALSE(Has_Active_Configuration(st));
        dlg->reject();
    }
    // Where "../x" would have landed, one level above the projects folder. The next line looks for
    // the folder that "a\b" would give if the backslash were taken as a separator.
    EXPECT_FALSE(fs::exists(ws / "x"));
    EXPECT_FALSE(fs::exists(Projects("a")));
    // The next showing starts with an empty field.
    dlg->show();
    EXPECT_TRUE(In<QLineEdit>(dlg, "E_New_Proj")->text().isEmpty());
    dlg->reject();
}

TEST_F(ConfigurationFlow, NewFromStepOneCreatesAndActivatesWithEnterAsOk) {
    Start();
    // Must be set before the click, which returns only when the dialog has closed.
    On_Modal([](QDialog* dlg) {
        auto* edit = Find_Child<QLineEdit>(dlg, "E_New_Proj");
        QTest::keyClicks(edit, " Boat 1");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    Child<QPushButton>("Btn_New")->click();
    EXPECT_TRUE(MessageBox::shown().isEmpty());
    EXPECT_TRUE(fs::is_directory(Projects(" Boat 1") + "/bin")); // the leading blank is kept
    EXPECT_EQ(st.ProjectDir, Projects(" Boat 1"));
    EXPECT_EQ(st.ParGenFile, Projects(" Boat 1") + "/ParGen.xml");
    EXPECT_EQ(Child<QLabel>("L_Name_Conf")->text(), Text(kTxMainOpenedConfiguration));
    EXPECT_EQ(Child<QLabel>("L_Name_Conf_L2")->text(), " Boat 1");
    EXPECT_FALSE(fs::exists(Projects(" Boat 1") + "/ParGen.xml")); // nothing written yet

    // Cancel changes nothing, even with a name typed.
    On_Modal([](QDialog* dlg) {
        Find_Child<QLineEdit>(dlg, "E_New_Proj")->setText("Other");
        Find_Child<QPushButton>(dlg, "Btn_Cancel")->click();
    });
    Child<QPushButton>("Btn_New")->click();
    EXPECT_FALSE(fs::exists(Projects("Other")));
    EXPECT_EQ(st.ProjectName, " Boat 1");

    // Closing saves the settings. A fresh state, given only the folder to look in, then shows that
    // the name with its leading blank survives the file.
    window->close();
    AppState reread;
    reread.AppDir = ws.path();
    Load_Setting(reread);
    EXPECT_EQ(reread.ProjectName, " Boat 1");
}

// ---- Open configuration

TEST_F(ConfigurationFlow, OpenPreselectsTheActiveConfigurationIgnoringAsciiCase) {
    // The mixed case tests the order too: in plain byte order "BOAT" would come before "alpha",
    // but it is expected at row 1.
    for (const char* name : {"alpha", "BOAT", "zulu"})
        fs::create_directories(Projects(name));
    Start();
    TFOpenConf* dlg = window->FOpenConf();
    EXPECT_EQ(dlg->size(), QSize(760, 351)); // wide enough for the columns
    auto* list = In<QTreeWidget>(dlg, "ListBox1");

    struct Case {
        const char* active; // folder name in ProjectDir; "" for none
        int row;
        const char* selected;
    };
    // A name without a match, or none at all, falls back to the first row. "boat" finds "BOAT",
    // and the result is the folder's own spelling.
    for (const Case& c : {Case{"boat", 1, "BOAT"}, Case{"BOAT", 1, "BOAT"}, Case{"Zulu", 2, "zulu"},
                          Case{"", 0, "alpha"}, Case{"gone", 0, "alpha"}}) {
        SCOPED_TRACE(c.active);
        Open_Configuration(st, c.active);
        dlg->FormShow();
        EXPECT_EQ(list->indexOfTopLevelItem(list->currentItem()), c.row);
        EXPECT_EQ(dlg->Name_Conf(), c.selected);
    }
    // A click on another line changes the result.
    list->setCurrentItem(list->topLevelItem(2));
    // Setting the current item does not send a click signal, so the test sends it as a user's
    // click would.
    emit list->itemClicked(list->topLevelItem(2), 0);
    EXPECT_EQ(dlg->Name_Conf(), "zulu");
}

TEST_F(ConfigurationFlow, OpenFromStepOneActivatesTheChosenConfiguration) {
    for (const char* name : {"Alpha", "Boat"})
        fs::create_directories(Projects(name));
    Start();
    fs::create_directories(Projects("Added later")); // listed at the next showing
    On_Modal([](QDialog* dlg) {
        auto* list = Find_Child<QTreeWidget>(dlg, "ListBox1");
        // The last of the three sorted names, "Boat". The late folder "Added later" sorts first
        // and so does not shift this choice.
        list->setCurrentItem(list->topLevelItem(list->topLevelItemCount() - 1));
        Find_Child<QPushButton>(dlg, "Btn_OK")->click();
    });
    Child<QPushButton>("Btn_Open")->click();
    EXPECT_EQ(Listed(), (QStringList{"Added later", "Alpha", "Boat"}));
    EXPECT_EQ(st.ProjectDir, Projects("Boat"));
    EXPECT_EQ(Child<QLabel>("L_Name_Conf_L2")->text(), "Boat");

    // Cancel leaves it active.
    On_Modal([](QDialog* dlg) {
        auto* list = Find_Child<QTreeWidget>(dlg, "ListBox1");
        // Another line is chosen before Cancel, so a dialog that applied the choice at once would
        // fail here.
        list->setCurrentItem(list->topLevelItem(0));
        Find_Child<QPushButton>(dlg, "Btn_Cancel")->click();
    });
    Child<QPushButton>("Btn_Open")->click();
    EXPECT_EQ(st.ProjectName, "Boat");
}

TEST_F(ConfigurationFlow, OpenWithAnEmptyListLeavesNoConfigurationActive) {
    fs::create_directories(Projects("Boat"));
    AppState saved;
    saved.ProjectName = "Boat";
    ws.write("Quillmarch.xml", Settings_Bytes(saved));
    Start();
    ASSERT_TRUE(Has_Active_Configuration(st));
    // The folder goes while its configuration is active, so the list comes up empty and OK has
    // nothing to return. The old name must not stay active.
    fs::remove_all(Projects("Boat"));
    On_Modal([](QDialog* dlg) { Find_Child<QPushButton>(dlg, "Btn_OK")->click(); });
    Child<QPushButton>("Btn_Open")->click();
    EXPECT_FALSE(Has_Active_Configuration(st));
    EXPECT_EQ(Child<QLabel>("L_Name_Conf")->text(), Text(kTxMainNoConfiguration));
    EXPECT_EQ(Child<QLabel>("L_Name_Conf_L2")->text(), Text(kTxMainNoConfigurationHint));
    EXPECT_FALSE(Child<QPushButton>("Btn_Prm_Gen")->isEnabled());
}

// ---- Update Device

class UpdateDevice : public ConfigurationFlow {
protected:
    // Builds the folder, its bin and the settings that name Boat, all before Start, as they are
    // read there. An empty text means the file is not created at all, which is not the same as an
    // empty file.
    void StartWith(const std::string& parGen, const std::string& rCobDef) {
        fs::create_directories(Projects("Boat") + "/bin");
        if (!parGen.empty()) ws.write("PROJECTS/Boat/ParGen.xml", parGen);
        if (!rCobDef.empty()) ws.write("PROJECTS/Boat/RCobDef.xml", rCobDef);
        AppState saved;
        saved.ProjectName = "Boat";
        ws.write("Quillmarch.xml", Settings_Bytes(saved));
        Start();
        ASSERT_TRUE(Has_Active_Configuration(st));
    }
    std::string Bin(const char* file) const { return Projects("Boat") + "/bin/" + file; }
    // Presses Update Device, closes the wizard that opens and returns its object name.
    QString ClickAndAnswerWizard() {
        QString name;
        On_Modal([&name](QDialog* dlg) {
            name = dlg->objectName();
            dlg->reject();
        });
        Child<QPushButton>("Btn_CreateBin")->click();
        return name;
    }
};

TEST_F(UpdateDevice, WithoutParGenWritesBothImagesAndOpensTheSerialWizard) {
    StartWith("", "");
    QString wizard = ClickAndAnswerWizard();
    // Asked first (answered Yes): the defaults, and a table that forwards nothing.
    EXPECT_EQ(MessageBox::shown(), (QStringList{QString(Default_Text(kTxUpdNoParGen)),
                                                QString(Default_Text(kTxUpdNoReceiveRows))}));
    ASSERT_TRUE(fs::exists(Bin("bank.bin")));
    EXPECT_EQ(fs::file_size(Bin("bank2.bin")), 10240u);
    EXPECT_EQ(wizard, "FBootSer");
}

TEST_F(UpdateDevice, DeviceTypeChoosesTheWizard) {
    StartWith("", "");
    // Going from 1 to 0 and on to 2 in one window shows that the type is read from the file at
    // each press and not remembered. Only type 1 leads to the TCP wizard.
    for (int type : {1, 0, 2}) {
        ParGenSettings s;
        s.Device_Type = type;
        ASSERT_FALSE(Write_ParGen(s, st.ParGenFile));
        EXPECT_EQ(ClickAndAnswerWizard(), type == 1 ? "FBootTCP" : "FBootSer") << type;
    }
    struct Case {
        const char* text;
        int type;
    };
    // Written as raw text, so that values the normal writer would not produce reach the reader:
    // "abc" counts as 0 and "$1" as 1.
    for (const Case& c :
         {Case{"1", 1}, Case{"0", 0}, Case{"2", 2}, Case{"abc", 0}, Case{"$1", 1}}) {
        ws.write("PROJECTS/Boat/ParGen.xml",
                 std::string("<GENERAL><Device_Type>") + c.text + "</Device_Type></GENERAL>");
        EXPECT_EQ(window->Select_Type(), c.type) << c.text;
    }
}

TEST_F(UpdateDevice, ConfigurationFileNotWellFormedStopsBeforeAnyImageIsWritten) {
    // Each round breaks one file and leaves the other out, so the message can only come from the
    // broken one.
    for (int bad = 0; bad < 2; ++bad) {
        SCOPED_TRACE(bad == 0 ? "ParGen.xml" : "RCobDef.xml");
        // The window goes before its workspace folder is removed, and StartWith then builds both
        // again.
        window.reset();
        fs::remove_all(ws / "PROJECTS");
        MessageBox::clear();
        StartWith(bad == 0 ? "<GENERAL><Device_Type>1</Device_Type>" : "",
                  bad == 1 ? "<RCobDef><row" : "");
        Child<QPushButton>("Btn_CreateBin")->click();
        // Just the error, no questions. In the second round ParGen.xml is missing too, yet nothing
        // is asked about using defaults before the broken RCobDef.xml is reported.
        ASSERT_EQ(MessageBox::shown().size(), 1);
        EXPECT_TRUE(MessageBox::lastShown().contains(bad == 0 ? "ParGen.xml" : "RCobDef.xml"))
            << MessageBox::lastShown().toStdString();
        EXPECT_FALSE(fs::exists(Bin("bank.bin")));
        EXPECT_FALSE(fs::exists(Bin("bank2.bin")));
    }
}

TEST_F(UpdateDevice, FailedBuildLeavesTheImagesOfTheLastUpdate) {
    StartWith("", "");
    ClickAndAnswerWizard();
    MessageBox::clear(); // the questions before a configuration of defaults
    // Taken after a good update, so the bytes can be compared once the next one has failed.
    std::string bank = ws.read("PROJECTS/Boat/bin/bank.bin");
    std::string bank2 = ws.read("PROJECTS/Boat/bin/bank2.bin");
    // PORT is never closed, so the file cannot be parsed and the build stops.
    ws.write("PROJECTS/Boat/ParGen.xml", "<GENERAL><PORT>10001</GENERAL>");
    Child<QPushButton>("Btn_CreateBin")->click();
    EXPECT_EQ(MessageBox::shown().size(), 1);
    EXPECT_EQ(ws.read("PROJECTS/Boat/bin/bank.bin"), bank);
    EXPECT_EQ(ws.read("PROJECTS/Boat/bin/bank2.bin"), bank2);
}

TEST_F(UpdateDevice, MissingBinFolderIsReportedNotIgnored) {
    StartWith("", "");
    // Removed after Start, as StartWith creates the folder. Both questions are still asked,
    // because the folder matters only when the images are written.
    fs::remove_all(Projects("Boat") + "/bin");
    Child<QPushButton>("Btn_CreateBin")->click();
    EXPECT_EQ(MessageBox::shown().size(), 3); // the two questions, then the missing folder
    EXPECT_TRUE(MessageBox::lastShown().contains(QString::fromStdString(Projects("Boat") + "/bin")))
        << MessageBox::lastShown().toStdString();
    EXPECT_FALSE(fs::exists(Bin("bank.bin")));
}

// ---- About box

TEST_F(ConfigurationFlow, AboutBoxShowsItsFixedValuesAndLinksToTheHomePage) {
    Start();
    QStringList seen;
    // Collects the texts while the box is open and compares them after it has closed, all in one
    // list.
    On_Modal([&](QDialog* dlg) {
        seen << dlg->windowTitle();
        for (const char* name : {"L_Software", "L_SW_Desc", "L_SW_Code", "L_Version", "L_Doc_Code",
                                 "L_SW_Code_Caption", "L_Version_Caption", "L_Doc_Code_Caption"})
            seen << Find_Child<QLabel>(dlg, name)->text();
        seen << QString("%1x%2").arg(dlg->width()).arg(dlg->height());
        Find_Child<QToolButton>(dlg, "I_Logo")->click();
        // The link carries only the word "home". The expected address is the full one for both the
        // logo and the link, so it is not taken from the link itself.
        emit Find_Child<QLabel>(dlg, "L_Web")->linkActivated("home");
        Find_Child<QPushButton>(dlg, "Btn_OK")->click();
    });
    Child<QPushButton>("Btn_Info")->click();
    EXPECT_EQ(seen, (QStringList{"About...", "Software Quillmarch ",
                                 "NMEA 2000 / Ethernet - Converter", "CF40718", "2.003", "UM40718",
                                 "Software Code : ", "Version :", "Document Code :", "406x148"}));
    const std::string home = "http://www.quillmarch.example/HOME/default.asp?frompg=CF40718";
    EXPECT_EQ(urls.opened, (std::vector<std::string>{home, home}));
}

// Opening the home page needs both a host and a service to open it. The first box has the service
// but no host set, the second has a null service, and each call must simply return.
TEST_F(ConfigurationFlow, AboutBoxLinksDoNothingWithoutAHost) {
    AppState shown;
    shown.ProductDescription = "NMEA 2000 / Ethernet - Converter";
    TFAbout about(shown, &urls, nullptr);
    about.Open_Home_Page();
    EXPECT_TRUE(urls.opened.empty());
    TFAbout noOpener(shown, nullptr, nullptr);
    shown.MakerHost = "www.quillmarch.example";
    noOpener.Open_Home_Page(); // no service: nothing happens, nothing crashes
}

} // namespace
} // namespace cf::ui::test
