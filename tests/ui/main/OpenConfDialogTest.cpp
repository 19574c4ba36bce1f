// The Open dialog's list (columns, sorting, the active mark, the filter) and its Rename,
// Duplicate and Delete.

#include "support/ui/WindowTestSupport.h"

#include "fakes/FakeTrash.h"
#include "support/HeldLock.h"
#include "support/HistoryFixture.h"

#include "core/history/History.h"
#include "core/workspace/SettingsFile.h"
#include "core/workspace/Workspace.h"
#include "ui/main/OpenConfDialog.h"

#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>

namespace cf::ui::test {
namespace {

namespace fs = std::filesystem;

// The dialog belongs to the main window, so Dlg() and the helpers built on it work only after
// Start(). Tests either show it with show() and run each step in line, or open it with Btn_Open
// and put the steps in an On_Modal handler.
class OpenConf : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // Set before any test calls Start(). With a folder the fake moves things there; with the
        // folder cleared it refuses.
        services.trash = &trash;
        trash.folder = ws / "trash";
    }
    // Boat: both files and an update; Empty: nothing but its folder.
    void Make_Boat() {
        // The folders are enough for a configuration to be listed. Empty gets no files, so its
        // counts read 0 and its file column shows kTxConfNoFiles.
        fs::create_directories(Projects("Boat") + "/bin");
        fs::create_directories(Projects("Empty") + "/bin");
        cf::test::Config c = cf::test::Three_Rows();
        c.writeTo(Projects("Boat"));
        history::ConfigSnapshot files{c.parGenBytes(), c.rCobDefBytes()};
        // Filled by the next call; out.entry then tells Record_Update which history entry the
        // update belongs to, so the two calls cannot change places. A failed ASSERT leaves only
        // this helper, not the calling test.
        history::RecordOutcome out;
        ASSERT_FALSE(history::Write_Images_And_Record(Projects("Boat"), cf::test::Build(c), files,
                                                      "Update Device", out));
        ASSERT_FALSE(history::Record_Update(
            Projects("Boat"), out.entry,
            {"2026-03-04 05:06:07", "Ser_40718_Update.exe", "FW FR PW PR", "exit status 0", 0}));
    }
    TFOpenConf* Dlg() { return window->FOpenConf(); }
    QTreeWidget* List() { return Find_Child<QTreeWidget>(Dlg(), "ListBox1"); }
    // Reads the rows from top to bottom as currently sorted, without those the filter has hidden,
    // so one comparison checks content, order and filter together.
    QStringList Column(int c) {
        QStringList out;
        for (int i = 0; i < List()->topLevelItemCount(); ++i)
            if (!List()->topLevelItem(i)->isHidden()) out << List()->topLevelItem(i)->text(c);
        return out;
    }
    // The match is exact and includes hidden rows. A name that is not in the list leaves the
    // current row as it was, without failing the test.
    void Choose(const QString& name) {
        for (int i = 0; i < List()->topLevelItemCount(); ++i)
            if (List()->topLevelItem(i)->text(0) == name)
                List()->setCurrentItem(List()->topLevelItem(i));
    }
    void Click(const char* button) { Find_Child<QPushButton>(Dlg(), button)->click(); }
    // Answers the name boxes in turn: a name types it and presses OK, an empty string cancels.
    void Answer_Names(QStringList answers) {
        if (answers.isEmpty()) return;
        // Must be armed before the click that opens the box, since that click does not return
        // until the box is closed. The handler owns its copy of the list, and mutable lets it take
        // the first answer off.
        On_Modal([this, answers](QDialog* d) mutable {
            auto* ask = qobject_cast<QInputDialog*>(d);
            ASSERT_NE(ask, nullptr);
            seen << ask->textValue();
            const QString a = answers.takeFirst();
            // The rest is armed before this box closes, so a handler is waiting if the name is
            // refused and another box opens. The recursion stops at the empty list.
            Answer_Names(answers);
            if (a.isEmpty()) {
                d->reject();
            } else {
                ask->setTextValue(a);
                d->accept();
            }
        });
    }

    cf::test::FakeTrash trash;
    QStringList seen; // the names the boxes proposed
};

TEST_F(OpenConf, ListsTheColumnsAndMarksTheActiveOne) {
    Make_Boat();
    Start();
    Open_Configuration(st, "Boat");
    Dlg()->show();
    EXPECT_EQ(Column(0), (QStringList{"Boat", "Empty"}));
    EXPECT_EQ(Column(2), (QStringList{Text(kTxDeviceTypeJumper), Text(kTxDeviceTypeJumper)}));
    EXPECT_EQ(Column(3), (QStringList{"3", "0"}));
    EXPECT_EQ(Column(4), (QStringList{"59", "0"}));
    EXPECT_EQ(Column(5),
              (QStringList{"2026-03-04 05:06:07  exit status 0", Text(kTxConfNeverUpdated)}));
    EXPECT_EQ(Column(1).at(1), Text(kTxConfNoFiles));
    EXPECT_EQ(Column(1).at(0).size(), 19);
    EXPECT_TRUE(List()->topLevelItem(0)->font(0).bold());
    EXPECT_FALSE(List()->topLevelItem(1)->font(0).bold());
    EXPECT_EQ(List()->topLevelItem(0)->toolTip(0), Text(kTxConfActiveTip));
    // Sorted by the numbers, not their texts.
    List()->sortByColumn(3, Qt::AscendingOrder);
    EXPECT_EQ(Column(0), (QStringList{"Empty", "Boat"}));
    List()->sortByColumn(0, Qt::AscendingOrder);
    // Every column title shows whole (scrolled to), the last one too, also in a narrow window.
    Dlg()->resize(420, Dlg()->height());
    QCoreApplication::processEvents();
    QHeaderView* header = List()->header();
    for (int c = 0; c < header->count(); ++c)
        EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c)) << c;
    Dlg()->reject();
}

TEST_F(OpenConf, TypingFiltersAndEnterOpens) {
    for (const char* n : {"Alpha", "Boat one", "Boat two", "Zulu"})
        fs::create_directories(Projects(n));
    Start();
    // The click on Btn_Open returns only after the dialog has closed, so the steps are armed
    // first.
    On_Modal([this](QDialog*) {
        auto* filter = Find_Child<QLineEdit>(Dlg(), "E_Filter");
        QTest::keyClicks(filter, "boat");
        EXPECT_EQ(Column(0), (QStringList{"Boat one", "Boat two"}));
        QTest::keyClick(filter, Qt::Key_Down);
        EXPECT_EQ(Dlg()->Name_Conf(), "Boat two");
        // Typed in the list, the letters go on in the filter.
        List()->setFocus();
        // The filter grows from "boat" to "boat o", which Boat one contains and Boat two does not.
        // The chosen row disappears, so the choice passes to the row that is left.
        QTest::keyClicks(List(), " o");
        EXPECT_EQ(filter->text(), "boat o");
        EXPECT_EQ(Column(0), (QStringList{"Boat one"}));
        EXPECT_EQ(Dlg()->Name_Conf(), "Boat one");
        QTest::keyClick(filter, Qt::Key_Return);
    });
    Child<QPushButton>("Btn_Open")->click();
    EXPECT_EQ(st.ProjectDir, Projects("Boat one"));
    // Nothing matching: no choice, and the buttons that need one are off.
    On_Modal([this](QDialog* d) {
        QTest::keyClicks(Find_Child<QLineEdit>(Dlg(), "E_Filter"), "xyz");
        EXPECT_EQ(Column(0), QStringList{});
        EXPECT_FALSE(Find_Child<QPushButton>(Dlg(), "Btn_Rename")->isEnabled());
        EXPECT_EQ(Dlg()->Name_Conf(), "");
        d->reject();
    });
    Child<QPushButton>("Btn_Open")->click();
    EXPECT_EQ(st.ProjectDir, Projects("Boat one"));
}

TEST_F(OpenConf, RenameChecksTheNameAndTheActiveOneFollows) {
    Make_Boat();
    Start();
    Open_Configuration(st, "Boat");
    Dlg()->show();
    Choose("Boat");
    // A name in use is refused with kTxNameExists and asked again with the name as typed; cancel.
    Answer_Names({"Empty", ""});
    Click("Btn_Rename");
    EXPECT_EQ(MessageBox::shown(), QStringList{Text(kTxNameExists)});
    EXPECT_EQ(seen, (QStringList{"Boat", "Empty"}));
    EXPECT_TRUE(fs::exists(Projects("Boat")));
    EXPECT_FALSE(Dlg()->State_Changed());

    MessageBox::clear();
    // A refused name is asked again, and the message names what is refused.
    Answer_Names({"a/b", "line\nbreak", ".hidden", "Sea Breeze"});
    Click("Btn_Rename");
    EXPECT_EQ(MessageBox::shown(),
              (QStringList{Text(kTxNameInvalid) + '\n' + Tx(st, kTxNameRefusedChar, {"/"}),
                           Text(kTxNameInvalid) + '\n' + Tx(st, kTxNameRefusedControl, {"U+000A"}),
                           Text(kTxNameInvalid) + '\n' + Tx(st, kTxNameRefusedDot, {""})}));
    EXPECT_TRUE(fs::exists(Projects("Sea Breeze") + "/history/index.xml"));
    EXPECT_FALSE(fs::exists(Projects("Boat")));
    EXPECT_EQ(Column(0), (QStringList{"Empty", "Sea Breeze"}));
    EXPECT_EQ(Dlg()->Name_Conf(), "Sea Breeze");
    EXPECT_TRUE(Dlg()->State_Changed());
    EXPECT_EQ(st.ProjectDir, Projects("Sea Breeze"));
    Dlg()->reject();
}

TEST_F(OpenConf, RenameInTheDialogThenCancelStillShowsAndRemembersTheNewName) {
    Make_Boat();
    AppState saved;
    saved.ProjectName = "Boat";
    ws.write("Quillmarch.xml", Settings_Bytes(saved));
    Start();
    ASSERT_EQ(st.ProjectDir, Projects("Boat"));
    On_Modal([this](QDialog* d) {
        Choose("Boat");
        // Two modal levels: this handler already runs inside the Open dialog, and the name box
        // opens on top of it. Its answer is armed just before the click that needs it.
        Answer_Names({"Renamed"});
        Click("Btn_Rename");
        d->reject();
    });
    Child<QPushButton>("Btn_Open")->click();
    EXPECT_EQ(Child<QLabel>("L_Name_Conf_L2")->text(), "Renamed");
    // A fresh state that knows only the folder, so the name can come only from the settings file.
    AppState reread;
    reread.AppDir = ws.path();
    Load_Setting(reread);
    EXPECT_EQ(reread.ProjectName, "Renamed");
}

TEST_F(OpenConf, DuplicateProposesACopyName) {
    Make_Boat();
    Start();
    Dlg()->show();
    Choose("Boat");
    Answer_Names({"Boat copy"});
    Click("Btn_Duplicate");
    EXPECT_EQ(seen, QStringList{"Boat copy"});
    EXPECT_TRUE(fs::exists(Projects("Boat copy") + "/RCobDef.xml"));
    EXPECT_FALSE(fs::exists(Projects("Boat copy") + "/history"));
    EXPECT_EQ(Column(0), (QStringList{"Boat", "Boat copy", "Empty"}));
    EXPECT_EQ(Dlg()->Name_Conf(), "Boat copy");
    Dlg()->reject();
}

TEST_F(OpenConf, DeleteGoesToTheTrashOrAsksAgain) {
    Make_Boat();
    Start();
    Open_Configuration(st, "Boat");
    Dlg()->show();
    Choose("Boat");
    // No: nothing happens.
    MessageBox::queueAnswer(false);
    Click("Btn_Delete");
    EXPECT_EQ(
        MessageBox::shown(),
        QStringList{Tx(st, kTxConfDeleteQuestion,
                       {"Boat", "ParGen.xml, RCobDef.xml, " + Tx(st, kTxConfHoldsImages, {"2"}) +
                                    ", " + Tx(st, kTxConfHoldsHistory, {"1"})})});
    EXPECT_TRUE(fs::exists(Projects("Boat")));
    // Yes: to the trash, and none is active.
    Click("Btn_Delete");
    EXPECT_EQ(trash.asked, std::vector<std::string>{Projects("Boat")});
    EXPECT_FALSE(fs::exists(Projects("Boat")));
    EXPECT_TRUE(fs::exists(ws / "trash/Boat.1/RCobDef.xml"));
    EXPECT_FALSE(Has_Active_Configuration(st));
    EXPECT_EQ(Column(0), QStringList{"Empty"});

    // Without a trash: a second question; No keeps it, Yes removes it for good.
    trash.folder.clear();
    MessageBox::clear();
    Choose("Empty");
    // Two answers for two questions: yes to deleting, no to removing without a trash. The later
    // click has none queued, so both count as yes and the folder goes.
    MessageBox::queueAnswer(true);
    MessageBox::queueAnswer(false);
    Click("Btn_Delete");
    ASSERT_EQ(MessageBox::shown().size(), 2);
    EXPECT_EQ(MessageBox::shown().at(1),
              Tx(st, kTxConfNoTrash, {"Empty", "no trash on this file system"}));
    EXPECT_TRUE(fs::exists(Projects("Empty")));
    Click("Btn_Delete");
    EXPECT_FALSE(fs::exists(Projects("Empty")));
    EXPECT_EQ(Column(0), QStringList{});
    Dlg()->reject();
}

TEST_F(OpenConf, EachRefusesWhileAnotherProgramHoldsTheLock) {
    Make_Boat();
    Start();
    Dlg()->show();
    cf::test::HeldLock held(Projects("Boat"));
    // Without the lock the rename and the delete below would go through, so the test stops here if
    // it was not obtained.
    ASSERT_TRUE(held.held());
    Choose("Boat");
    Answer_Names({"Renamed"});
    Click("Btn_Rename");
    Click("Btn_Delete");
    ASSERT_EQ(MessageBox::shown().size(), 3); // rename refused, delete asked and refused
    // Entry 1 is the delete question; entries 0 and 2 are the refusals. Only their start is
    // compared, so the text may go on after it.
    for (const QString& m : {MessageBox::shown().at(0), MessageBox::shown().at(2)})
        EXPECT_TRUE(m.startsWith(Tx(st, kTxConfBusy, {"Boat"}))) << m.toStdString();
    EXPECT_TRUE(fs::exists(Projects("Boat")));
    EXPECT_FALSE(fs::exists(Projects("Renamed")));
    // The lock is tried after the question but before the trash is called.
    EXPECT_TRUE(trash.asked.empty());
    Dlg()->reject();
}

} // namespace
} // namespace cf::ui::test
