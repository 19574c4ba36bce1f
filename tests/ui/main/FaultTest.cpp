// The windows under file-system faults, driven as a user drives them: Update Device, OK in the
// two editors and in the options dialog, closing the main window. Each failure shows one clear
// message (the file and the reason), the dialog stays open or the window goes on, no dialog
// follows a failed step, and every file of the workspace is as it was.

#include "support/ui/WindowTestSupport.h"

#include "core/image/Images.h"
#include "core/workspace/ParGenFile.h"
#include "core/workspace/RCobDefFile.h"
#include "core/workspace/SettingsFile.h"
#include "core/workspace/Workspace.h"
#include "support/FaultFs.h"
#include "ui/options/SoftOptionsDialog.h"

#include <QPushButton>
#include <filesystem>
#include <optional>

namespace cf::ui::test {
namespace {

namespace fs = std::filesystem;
using cf::test::Changes;
using cf::test::Take_Snapshot;

// Rejects every modal dialog that comes up while it lives and keeps their names: a step that
// failed must not go on to its next dialog, and a wrong one must not hang the test.
class Unexpected_Dialogs {
public:
    Unexpected_Dialogs() {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            if (auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                seen << dlg->objectName();
                dlg->reject();
            }
        });
        poll_.start(5);
    }
    QStringList seen;

private:
    QTimer poll_;
};

// What one showing of a dialog brought: the messages when it was shown, the messages after OK
// and whether it was still open then, and the messages of what the main window did after it.
struct Showing {
    QStringList atShow;
    QStringList atOk;
    bool openAfterOk = false;
    QStringList afterwards;
};

class FaultWindow : public MainWindowFixture {
protected:
    std::string Boat(const std::string& file = "") const {
        return file.empty() ? Projects("Boat") : Projects("Boat") + "/" + file;
    }

    // A workspace after some work: Boat active, both files saved, the images of an earlier
    // update in bin, the settings remembering Boat.
    void Prepare() {
        fs::create_directories(Boat("bin"));
        ParGenSettings s;
        s.PORT = "502";
        ASSERT_FALSE(Write_ParGen(s, Boat("ParGen.xml")));
        ASSERT_FALSE(Write_RCobDef(
            {ReceiveEntry{"0x1F805", "3", "N", "Y", "1", "43", "N", "N", "1000", "GNSS"}},
            Boat("RCobDef.xml")));
        image::Images earlier;
        ASSERT_FALSE(image::Build_Images(Boat("ParGen.xml"), Boat("RCobDef.xml"), earlier));
        ASSERT_FALSE(image::Write_Images(Boat(), earlier));
        // The table changed since: the next Update Device has new images to write.
        ASSERT_FALSE(Write_RCobDef(
            {ReceiveEntry{"0x1F805", "3", "N", "Y", "1", "47", "N", "N", "1000", "GNSS"}},
            Boat("RCobDef.xml")));
        fs::create_directories(ws / "MASTER");
        fs::create_directories(ws / "LANGUAGE");
        Remember("Boat", kDefaultLanguage);
    }

    // The settings file as the program writes it, naming a configuration and a language.
    void Remember(const std::string& configuration, const std::string& language) {
        AppState saved;
        saved.ProjectName = configuration;
        saved.LastIpAddress = kDefaultIpAddress;
        saved.LanguageName = language;
        saved.MakerHost = kDefaultMakerHost;
        ws.write("Quillmarch.xml", Settings_Bytes(saved));
    }

    // Step 4; the names of the dialogs that it opened (each rejected at once).
    QStringList Update_Device() {
        Unexpected_Dialogs dialogs;
        Child<QPushButton>("Btn_CreateBin")->click();
        return dialogs.seen;
    }

    // Shows a dialog from its main-window button, presses OK when asked, and closes it.
    Showing Show_From(const char* button, bool pressOk) {
        Showing r;
        MessageBox::clear();
        On_Modal([&](QDialog* dlg) {
            QCoreApplication::processEvents(); // a load error is reported just after showing
            r.atShow = MessageBox::shown();
            MessageBox::clear();
            if (pressOk) {
                Find_Child<QPushButton>(dlg, "Btn_OK")->click();
                r.atOk = MessageBox::shown();
                r.openAfterOk = dlg->isVisible();
            }
            if (dlg->isVisible()) dlg->reject();
        });
        Child<QPushButton>(button)->click();
        r.afterwards = MessageBox::shown();
        MessageBox::clear();
        return r;
    }

    // Closes the main window: true when it closed; `shown` gets the messages.
    bool Close(QStringList& shown) {
        MessageBox::clear();
        const bool closed = window->close();
        shown = MessageBox::shown();
        MessageBox::clear();
        return closed && !window->isVisible();
    }

    static bool Names(const QStringList& messages, const std::string& path) {
        return messages.size() == 1 && messages[0].contains(QString::fromStdString(path));
    }
};

// ---- A folder that will not take the files

enum class Fault {
    ReadOnlyConfiguration,
    ReadOnlyWorkspace,
    FullDisk,
    DeletedConfiguration,
    MissingBin
};

struct FaultCase {
    const char* name;
    Fault fault;
    bool editorsFail;  // the editors' OK cannot write their file
    bool settingsFail; // Quillmarch.xml cannot be written
};

class FolderFault : public FaultWindow, public ::testing::WithParamInterface<FaultCase> {
protected:
    void TearDown() override {
        FaultWindow::TearDown();
        readOnly.reset();
        disk.reset(); // unmounted before the workspace folder is removed
    }

    // Brings the fault on while the program runs; an empty text when it is on, else why not.
    std::string Apply() {
        switch (GetParam().fault) {
        case Fault::ReadOnlyConfiguration:
            readOnly.emplace(Boat());
            return readOnly->unavailable();
        case Fault::ReadOnlyWorkspace:
            readOnly.emplace(ws.path());
            return readOnly->unavailable();
        case Fault::FullDisk:
            return disk->Fill() ? "" : "the small file system did not fill";
        case Fault::DeletedConfiguration:
            fs::remove_all(Boat());
            return "";
        case Fault::MissingBin:
            fs::remove_all(Boat("bin"));
            return "";
        }
        return "unknown fault";
    }
    // Takes the fault away again where that can be done: false when it cannot.
    bool Lift() {
        switch (GetParam().fault) {
        case Fault::ReadOnlyConfiguration:
        case Fault::ReadOnlyWorkspace:
            readOnly->Release();
            return true;
        case Fault::FullDisk:
            fs::remove(ws / cf::test::SmallFileSystem::kFillerName);
            return true;
        case Fault::MissingBin:
            fs::create_directory(Boat("bin"));
            return true;
        case Fault::DeletedConfiguration:
            return false;
        }
        return false;
    }

    std::optional<cf::test::ReadOnlyFolder> readOnly;
    std::optional<cf::test::SmallFileSystem> disk;
};

TEST_P(FolderFault, EveryStepReportsAndNoFileChanges) {
    const FaultCase& c = GetParam();
    if (c.fault == Fault::FullDisk) {
        disk.emplace(ws.path(), 256); // the whole workspace on a small disk
        if (!disk->unavailable().empty()) GTEST_SKIP() << disk->unavailable();
    }
    Prepare();
    Start();
    ASSERT_TRUE(Has_Active_Configuration(st));
    ASSERT_TRUE(MessageBox::shown().isEmpty());
    if (std::string why = Apply(); !why.empty()) GTEST_SKIP() << why;
    const auto before = Take_Snapshot(ws.path());

    // Update Device: the images cannot be written, no update wizard opens. A configuration that
    // is gone cannot be locked: every writer names its folder.
    const bool gone = c.fault == Fault::DeletedConfiguration;
    const std::string unlockable = Boat() + ": cannot lock the configuration";
    EXPECT_EQ(Update_Device(), QStringList{});
    EXPECT_TRUE(Names(MessageBox::shown(), gone                           ? unlockable
                                           : c.fault == Fault::MissingBin ? Boat("bin")
                                                                          : Boat("bin/bank.bin")))
        << MessageBox::shown().join('|').toStdString();
    MessageBox::clear();

    // The editors: OK reports the file that cannot be written and the dialog stays open.
    if (c.editorsFail) {
        Showing parGen = Show_From("Btn_Prm_Gen", true);
        EXPECT_EQ(parGen.atShow, QStringList{});
        EXPECT_TRUE(Names(parGen.atOk, gone ? unlockable : Boat("ParGen.xml")))
            << parGen.atOk.join('|').toStdString();
        EXPECT_TRUE(parGen.openAfterOk);

        Showing receive = Show_From("Btn_Receive_NMEA", true);
        EXPECT_EQ(receive.atShow, QStringList{});
        EXPECT_TRUE(Names(receive.atOk, gone ? unlockable : Boat("RCobDef.xml")))
            << receive.atOk.join('|').toStdString();
        EXPECT_TRUE(receive.openAfterOk);
    }

    // The options dialog's OK and closing the window write the settings file.
    const std::string settings = ws / "Quillmarch.xml";
    Showing options = Show_From("Btn_Opz", true);
    EXPECT_EQ(options.atOk, QStringList{});
    EXPECT_FALSE(options.openAfterOk); // the dialog closes; the main window saves after it
    QStringList closing;
    EXPECT_TRUE(Close(closing)); // closing is never refused
    for (const QStringList& shown : {options.afterwards, closing}) {
        if (c.settingsFail)
            EXPECT_TRUE(Names(shown, settings)) << shown.join('|').toStdString();
        else
            EXPECT_EQ(shown, QStringList{});
    }
    EXPECT_EQ(Changes(before, Take_Snapshot(ws.path())), std::vector<std::string>{});

    // The program went on: once the fault is gone, the same window updates the device.
    if (!Lift()) return;
    window->show();
    MessageBox::clear();
    EXPECT_EQ(Update_Device(), QStringList{"FBootSer"});
    EXPECT_EQ(MessageBox::shown(), QStringList{});
    EXPECT_EQ(fs::file_size(Boat("bin/bank2.bin")), 10240u);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FolderFault,
    ::testing::Values(FaultCase{"ReadOnlyConfiguration", Fault::ReadOnlyConfiguration, true, false},
                      FaultCase{"ReadOnlyWorkspace", Fault::ReadOnlyWorkspace, true, true},
                      FaultCase{"FullDisk", Fault::FullDisk, true, true},
                      FaultCase{"DeletedConfiguration", Fault::DeletedConfiguration, true, false},
                      FaultCase{"MissingBin", Fault::MissingBin, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Ten megabytes of junk in place of a file

class JunkFile : public FaultWindow {
protected:
    void SetUp() override {
        FaultWindow::SetUp();
        junk = cf::test::Make_Junk(cf::test::Junk::Binary);
        Prepare();
    }
    std::string junk;
};

// Junk in a configuration file: Update Device stops with the file named before any image is
// written; the editor that reads the file reports it when shown and opens all the same; Cancel
// leaves the junk where it is.
TEST_F(JunkFile, ConfigurationFileIsReportedByEveryReaderAndLeftAlone) {
    for (const char* file : {"ParGen.xml", "RCobDef.xml"}) {
        SCOPED_TRACE(file);
        window.reset();
        ws.write("PROJECTS/Boat/" + std::string(file), junk);
        Start();
        const auto before = Take_Snapshot(ws.path());

        EXPECT_EQ(Update_Device(), QStringList{});
        EXPECT_TRUE(Names(MessageBox::shown(), Boat(file)))
            << MessageBox::shown().join('|').toStdString();
        MessageBox::clear();

        const bool parGen = std::string(file) == "ParGen.xml";
        Showing p = Show_From("Btn_Prm_Gen", false);
        if (parGen)
            EXPECT_TRUE(Names(p.atShow, Boat(file))) << p.atShow.join('|').toStdString();
        else
            EXPECT_EQ(p.atShow, QStringList{});
        // The receive editor reads the device type from ParGen.xml and its rows from RCobDef.xml.
        Showing r = Show_From("Btn_Receive_NMEA", false);
        EXPECT_TRUE(Names(r.atShow, Boat(file))) << r.atShow.join('|').toStdString();

        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(Changes(before, Take_Snapshot(ws.path())), std::vector<std::string>{});
        Prepare(); // the good files back for the next round
    }
}

// Junk in the settings file: start-up completes with the defaults, silently (values that cannot
// be read take their defaults), and the junk stays until closing writes the settings anew.
TEST_F(JunkFile, SettingsFileGivesTheDefaultsAtStart) {
    ws.write("Quillmarch.xml", junk);
    const auto before = Take_Snapshot(ws.path());
    Start();
    EXPECT_EQ(MessageBox::shown(), QStringList{});
    EXPECT_FALSE(Has_Active_Configuration(st)); // the remembered name was in the junk
    EXPECT_EQ(st.LanguageName, kDefaultLanguage);
    EXPECT_EQ(st.LastIpAddress, kDefaultIpAddress);
    EXPECT_FALSE(Child<QPushButton>("Btn_CreateBin")->isEnabled());
    EXPECT_EQ(MessageBox::shown(), QStringList{});
    EXPECT_EQ(Changes(before, Take_Snapshot(ws.path())), std::vector<std::string>{});

    QStringList closing;
    EXPECT_TRUE(Close(closing));
    EXPECT_EQ(closing, QStringList{});
    EXPECT_EQ(ws.read("Quillmarch.xml"), Settings_Bytes(st)); // whole, and readable again
}

// A language file of binary junk: at start the texts stay English without a word (as for a
// missing file), and the name is kept for the next start; picked in the options dialog, it is
// reported. The file is never touched.
TEST_F(JunkFile, LanguageFileKeepsTheEnglishTexts) {
    for (size_t size : {size_t{65536}, junk.size()}) {
        SCOPED_TRACE(size);
        window.reset();
        MessageBox::clear();
        ws.write("LANGUAGE/Junk.lng", junk.substr(0, size));
        Remember("Boat", "Junk");
        const auto before = Take_Snapshot(ws.path());
        Start();
        EXPECT_EQ(MessageBox::shown(), QStringList{});
        EXPECT_EQ(st.LanguageName, "Junk");
        std::vector<std::string> english;
        Build_Default_Texts(english);
        EXPECT_EQ(st.Texts, english);
        EXPECT_EQ(Child<QPushButton>("Btn_New")->text(), Text(kTxMainNewConfiguration));

        QStringList picked;
        On_Modal([&](QDialog* dlg) {
            auto* options = qobject_cast<TFSoftOptions*>(dlg);
            ASSERT_NE(options, nullptr);
            ASSERT_EQ(options->languages().size(), 1u);
            MessageBox::clear();
            options->LangClick(1); // the question is answered Yes
            picked = MessageBox::shown();
            dlg->reject();
        });
        Child<QPushButton>("Btn_Opz")->click();
        ASSERT_EQ(picked.size(), 2) << picked.join('|').toStdString();
        EXPECT_TRUE(picked[1].contains("Junk.lng")) << picked[1].toStdString();
        EXPECT_EQ(st.Texts, english);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(Changes(before, Take_Snapshot(ws.path())), std::vector<std::string>{});
    }
}

} // namespace
} // namespace cf::ui::test
