// Step 4 and the record of image pairs: the change line on page 1 of the wizard, its details,
// the updater run noted in the record, and a record that cannot be written.
#include "support/ui/UpdateWizardSupport.h"
#include "support/ui/WindowTestSupport.h"

#include "core/history/History.h"
#include "core/workspace/ParGenFile.h"
#include "core/workspace/RCobDefFile.h"
#include "core/workspace/SettingsFile.h"
#include "support/LockedWriter.h"
#include "support/ReceiveRows.h"
#include "ui/update/UpdateChangeLine.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>

namespace cf::ui::test {
namespace {

namespace fs = std::filesystem;

class UpdateHistory : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        services.launcher = &launcher;
        services.ports = &ports;
        ports.ports = {3};
        launcher.next.exitCode = 0;
        fs::create_directories(Projects("Boat") + "/bin");
        fs::create_directories(ws / "MASTER");
        ws.write("MASTER/sim40718.sim", "firmware"); // the maker's firmware files
        ws.write("MASTER/sim40718K.sim", "firmware");
        ws.write("PROJECTS/Boat/ParGen.xml", ParGen_Bytes(settings));
        AppState saved;
        saved.ProjectName = "Boat";
        ws.write("Quillmarch.xml", Settings_Bytes(saved));
        Start();
    }
    struct Seen {
        QString line;
        bool detailsOffered = false;
        QStringList details;
    };
    // Step 4 on the serial wizard: reads page 1, opens the details when offered, then runs the
    // updater with every option ticked (or only closes the wizard).
    Seen Step4(bool runUpdater = true) {
        Seen seen;
        On_Modal([&](QDialog* dlg) {
            seen.line = Find_Child<QLabel>(dlg, "L_Changes")->text();
            auto* details = Find_Child<QPushButton>(dlg, "Btn_Details");
            seen.detailsOffered = details->isVisible();
            if (seen.detailsOffered) {
                On_Modal([&](QDialog* list) {
                    EXPECT_EQ(list->objectName(), "FUpdateChanges");
                    auto* lb = list->findChild<QListWidget*>("LB_Changes");
                    for (int i = 0; lb && i < lb->count(); ++i)
                        seen.details << lb->item(i)->text();
                    Find_Child<QPushButton>(list, "Btn_Close")->click();
                });
                details->click();
            }
            if (runUpdater) {
                Find_Child<QPushButton>(dlg, "Btn_Next")->click();
                EXPECT_FALSE(Find_Child<QLabel>(dlg, "L_Changes")->isVisible()); // page 1 only
                Find_Child<QPushButton>(dlg, "Btn_Update")->click();
            }
            dlg->reject();
        });
        Child<QPushButton>("Btn_CreateBin")->click();
        return seen;
    }
    std::vector<history::HistoryEntry> Entries() {
        std::vector<history::HistoryEntry> e;
        EXPECT_FALSE(history::Read_History(Projects("Boat"), e));
        return e;
    }

    ParGenSettings settings;
    cf::test::FakeProcessLauncher launcher;
    cf::test::FakePortProbe ports;
};

TEST_F(UpdateHistory, PageOneSaysWhatTheUpdateChangesOnTheDevice) {
    Seen first = Step4();
    EXPECT_EQ(first.line, "Changes on the device: first update of this configuration");
    EXPECT_FALSE(first.detailsOffered);
    ASSERT_EQ(launcher.calls.size(), 1u);
    auto entries = Entries();
    ASSERT_EQ(entries.size(), 1u);
    ASSERT_EQ(entries[0].updates.size(), 1u);
    EXPECT_EQ(entries[0].updates[0].updater, "Ser_40718_Update.exe");
    EXPECT_EQ(entries[0].updates[0].options, "FW FR PW PR");
    EXPECT_EQ(entries[0].updates[0].exitStatus, 0);

    // The installer edits the configuration; the wizard says what the device will get.
    settings.IP[3] = "9";
    ws.write("PROJECTS/Boat/ParGen.xml", ParGen_Bytes(settings));
    std::vector<ReceiveEntry> rows;
    for (const char* pgn : {"129025", "129026", "127250"})
        rows.push_back(cf::test::Entry(pgn, "1", "N", "N", "", "", "mine"));
    ws.write("PROJECTS/Boat/RCobDef.xml", RCobDef_Bytes(rows));
    Seen second = Step4(false); // looked at, not sent
    EXPECT_EQ(second.line, "Changes on the device: 3 rows added, IP address changed");
    ASSERT_TRUE(second.detailsOffered);
    ASSERT_EQ(second.details.size(), 4);
    EXPECT_EQ(second.details[0], "IP address: 192.168.0.5 -> 192.168.0.9");
    EXPECT_TRUE(second.details[1].startsWith("row 1 added: PGN 129025 from source 1"));
    EXPECT_EQ(Entries().size(), 2u);

    // Not sent: the device still has the first pair, so the change stays; a mnemonic is none.
    rows[0].Mnemonic = "renamed";
    ws.write("PROJECTS/Boat/RCobDef.xml", RCobDef_Bytes(rows));
    EXPECT_EQ(Step4().line, "Changes on the device: 3 rows added, IP address changed");
    EXPECT_EQ(Entries().size(), 2u);
    EXPECT_EQ(Step4(false).line, "Changes on the device: no change since the last update");
}

TEST_F(UpdateHistory, ARecordThatCannotBeWrittenIsSaidOnceAndTheUpdateGoesOn) {
    ws.write("PROJECTS/Boat/history", "a file where the folder goes");
    for (int i = 0; i < 2; ++i) {
        Seen seen = Step4();
        EXPECT_EQ(seen.line, "Changes on the device: first update of this configuration");
    }
    EXPECT_EQ(launcher.calls.size(), 2u);
    const QStringList said = MessageBox::shown().filter(
        "The record of earlier images could not be written; the update goes on without it.");
    EXPECT_EQ(said.size(), 1) << MessageBox::shown().join("\n").toStdString();
    EXPECT_TRUE(fs::exists(Projects("Boat") + "/bin/bank2.bin"));
}

// A writer that ends between Update Device's first read of the configuration (and its question
// about the empty table) and the write: the images are built under the lock from the table as
// it is then, not from the first read, and the record keeps that table with them.
TEST_F(UpdateHistory, ImagesAreBuiltFromTheFilesAsTheyAreAtTheWrite) {
    const std::string rCobDef = Projects("Boat") + "/RCobDef.xml";
    const std::string theirs =
        RCobDef_Bytes({cf::test::Entry("129025", "1", "N", "N", "", "", "theirs")});
    const pid_t writer = cf::test::Start_Locked_Writer(Projects("Boat"), rCobDef, theirs, 300);
    ASSERT_GT(writer, 0);
    Step4(false);
    EXPECT_TRUE(cf::test::Wait_Locked_Writer(writer));
    EXPECT_EQ(MessageBox::shown().filter("no receive rows").size(), 1) // the empty table
        << MessageBox::shown().join("\n").toStdString();

    image::Images expected;
    ASSERT_FALSE(image::Build_Images(Projects("Boat") + "/ParGen.xml", rCobDef, expected));
    EXPECT_EQ(ws.read("PROJECTS/Boat/bin/bank.bin"), expected.bank);
    EXPECT_EQ(ws.read("PROJECTS/Boat/bin/bank2.bin"), expected.bank2);
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(ws.read("PROJECTS/Boat/history/" + entries[0].folder + "/RCobDef.xml"), theirs);
}

} // namespace
} // namespace cf::ui::test
