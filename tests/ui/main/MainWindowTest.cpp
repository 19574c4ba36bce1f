/*
 * Drives the main window against a workspace folder and checks what the user sees and what lands
 * on disk. A typical test writes Quillmarch.xml and perhaps language files, project folders or
 * history, calls Start, then compares labels, buttons, titles and opened addresses with the
 * expected ones. The fixture's st, ws, window and urls are shared by the steps of a test. A test
 * that starts more than once therefore drops the window and then replaces st before the next
 * Start, so that nothing but the files carries over. Changed settings reach the disk when the
 * window closes, so a test that checks the saved file closes the window first.
 */
#include "support/ui/WindowTestSupport.h"

#include "core/history/History.h"
#include "core/lang/LanguageFile.h"
#include "core/lang/TextTable.h"
#include "core/workspace/SettingsFile.h"
#include "core/workspace/Workspace.h"
#include "platform/UrlOpener.h"
#include "support/HistoryFixture.h"
#include "ui/editors/ParGenDialog.h"
#include "ui/editors/ReceiveFrameDialog.h"
#include "ui/main/AboutBox.h"
#include "ui/main/NewProjectDialog.h"
#include "ui/main/OpenConfDialog.h"
#include "ui/options/SoftOptionsDialog.h"
#include "ui/update/BootSerDialog.h"
#include "ui/update/BootTcpDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <filesystem>
#include <functional>

namespace cf::ui::test {
namespace {

namespace fs = std::filesystem;

using MainWindowTest = MainWindowFixture;

TEST_F(MainWindowTest, EmptyWorkspaceStartsWithNoConfigurationAndSavesTheDefaultsOnClose) {
    Start();
    for (const char* folder : {"MASTER", "PROJECTS", "LANGUAGE"})
        EXPECT_TRUE(fs::is_directory(ws / folder)) << folder;
    // The table must hold its full number of texts even though this test puts no language file in
    // the workspace.
    EXPECT_EQ(st.Texts.size(), static_cast<size_t>(kTextCount));
    EXPECT_EQ(Child<QLabel>("L_Name_Conf")->text(), Text(kTxMainNoConfiguration));
    EXPECT_EQ(Child<QLabel>("L_Name_Conf_L2")->text(), Text(kTxMainNoConfigurationHint));
    // The program's name first; the maker's address, which WindowTitle starts with, last.
    EXPECT_EQ(st.WindowTitle,
              "www.quillmarch.example - Configurator CF40718 - NMEA 2000 / Ethernet ");
    // Besides the changed order, the visible title has no blank at its end, while st.WindowTitle
    // keeps one.
    EXPECT_EQ(window->windowTitle(),
              "CF40718 Configurator - NMEA 2000 / Ethernet - www.quillmarch.example");
    EXPECT_FALSE(QApplication::windowIcon().isNull()); // the program's own picture
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_EQ(Child<QLabel>("L_SW_Code")->text(), "CF40718");
    EXPECT_EQ(Child<QLabel>("L_SW_Desc")->text(), "NMEA 2000 / Ethernet - Converter");
    // The timer needs two settings switched on, as UpdateTimerRunsOnlyWithBothSwitchesOn checks
    // for all four combinations; the defaults leave it off.
    EXPECT_FALSE(window->Timer_Update()->isActive());
    EXPECT_FALSE(window->LL_Update()->isVisible());

    // Steps 2 to 4 wait for a configuration, and say so; called all the same, they answer with
    // kTxMainProjectInvalid and do nothing else.
    for (const char* step : {"Btn_Prm_Gen", "Btn_Receive_NMEA", "Btn_CreateBin"}) {
        auto* b = Child<QPushButton>(step);
        EXPECT_TRUE(b->isVisible()) << step;
        EXPECT_FALSE(b->isEnabled()) << step;
        EXPECT_TRUE(b->toolTip().startsWith(Tx(st, kTxStepNeedsConfig))) << step; // + access key
        // Cleared in each pass, so the list compared below holds the answer to this one button and
        // not those of the buttons before it.
        MessageBox::clear();
        // Btn_Click is called directly because click() on a disabled QPushButton does nothing, and
        // the guard inside the handler would never be reached.
        window->Btn_Click(b);
        EXPECT_EQ(MessageBox::shown(), QStringList{Text(kTxMainProjectInvalid)}) << step;
    }
    // Without a configuration only the first waiting step carries the hint; the lines of steps 3
    // and 4 stay hidden, so the same sentence is not shown three times.
    EXPECT_EQ(Child<QLabel>("L_Step_2_State")->text(), Tx(st, kTxStepNeedsConfig));
    EXPECT_FALSE(Child<QLabel>("L_Step_3_State")->isVisible());
    EXPECT_FALSE(Child<QLabel>("L_Step_4_State")->isVisible());
    // No settings file may exist yet. This makes the comparison after the close meaningful: the
    // file read there can only have been written since this point.
    EXPECT_FALSE(fs::exists(ws / "Quillmarch.xml"));

    Child<QPushButton>("Btn_Close")->click();
    EXPECT_FALSE(window->isVisible());
    // The expected file comes from a fresh AppState with three fields filled in, turned into bytes
    // by Settings_Bytes. The comparison is byte for byte, so a changed default that reaches the
    // file has to be changed here as well.
    AppState defaults;
    defaults.LastIpAddress = "192.168.2.205";
    defaults.LanguageName = "English";
    defaults.MakerHost = "www.quillmarch.example";
    EXPECT_EQ(ws.read("Quillmarch.xml"), Settings_Bytes(defaults));
}

TEST_F(MainWindowTest, LayoutFollowsTheStepRows) {
    Start();
    EXPECT_EQ(window->size(), QSize(694, 396)); // 152 below the top of Btn_CreateBin (244)
    for (int step = 1; step <= 8; ++step) {
        QString name = QString("L_Step_%1").arg(step);
        auto* label = window->findChild<QLabel*>(name);
        ASSERT_NE(label, nullptr);
        // Rows are 44 apart: step 1 is at y 128 and step 4 at 128 + 44 * 3 = 260. Step 8 would be
        // at 436, below the window's height of 396, but steps 5 to 8 are hidden. Their positions
        // and texts are checked all the same.
        EXPECT_EQ(label->pos(), QPoint(16, 128 + 44 * (step - 1))) << step;
        EXPECT_EQ(label->isVisible(), step <= 4) << step;
        // The text numbers are listed one by one, so the test does not depend on them being
        // consecutive.
        const int stepTexts[] = {kTxStep1, kTxStep2, kTxStep3, kTxStep4,
                                 kTxStep5, kTxStep6, kTxStep7, kTxStep8};
        EXPECT_EQ(label->text(), Text(stepTexts[step - 1]));
    }
    struct Place {
        const char* button;
        QPoint pos;
        int text;
    };
    // Step 1 has two buttons side by side, steps 2 to 4 have one each. Each button is 16 above its
    // step label, for example 112 against 128 and 244 against 260, so moving a row means changing
    // both sets of numbers.
    for (const Place& p : {Place{"Btn_New", {80, 112}, kTxMainNewConfiguration},
                           Place{"Btn_Open", {258, 112}, kTxMainOpenConfiguration},
                           Place{"Btn_Prm_Gen", {80, 156}, kTxMainSetCommunication},
                           Place{"Btn_Receive_NMEA", {80, 200}, kTxMainReceiveNmea},
                           Place{"Btn_CreateBin", {80, 244}, kTxMainUpdateDevice}}) {
        auto* b = Child<QPushButton>(p.button);
        EXPECT_EQ(b->pos(), p.pos) << p.button;
        EXPECT_EQ(b->text(), Text(p.text)) << p.button;
        EXPECT_TRUE(b->isVisible()) << p.button; // steps 2 to 4 enabled with a configuration
        EXPECT_FALSE(b->icon().isNull()) << p.button;
    }
    // The line runs from x 10 to 10 + 674 = 684, which leaves 10 free on each side of the window's
    // 694. The same 684 is the right-hand limit for the link below.
    EXPECT_EQ(Child("Shape1")->geometry(), QRect(10, 295, 674, 1));
    // The default host is too long for x 565: it keeps to step 4's height inside the window.
    QRect tarnwick = Child("L_Tarnwick")->geometry();
    EXPECT_EQ(tarnwick.y(), 260);
    EXPECT_LE(tarnwick.x(), 565);
    EXPECT_LE(tarnwick.x() + tarnwick.width(), 684);
    EXPECT_EQ(Child<QPushButton>("Btn_Info")->toolTip(), Text(kTxMainInformationTip));
    EXPECT_EQ(Child<QPushButton>("Btn_Opz")->toolTip(), Text(kTxMainOptionsTip));
    EXPECT_EQ(Child<QPushButton>("Btn_Close")->toolTip(), Text(kTxMainCloseTip));
    EXPECT_EQ(Child<QLabel>("L_Begin")->text(), Text(kTxMainBegin));
    // Equal minimum and maximum sizes are how Qt fixes a window's size; a change to only one of
    // them would let the user resize it.
    EXPECT_EQ(window->minimumSize(), window->maximumSize()); // not resizable
}

// A remembered name is opened only if its folder exists under PROJECTS. If not, the window starts
// as if nothing were open, but the name stays in the settings, so the configuration can come back
// once its folder does.
TEST_F(MainWindowTest, RememberedConfigurationIsRestoredOrKeptForTheNextStart) {
    struct Case {
        const char* remembered;
        bool folderExists;
    };
    for (const Case& c : {Case{"Boat", true}, Case{"Gone", false}}) {
        SCOPED_TRACE(c.remembered);
        // The workspace outlives each pass, so the folder left by "Boat" is removed before "Gone"
        // runs.
        fs::remove_all(ws / "PROJECTS");
        if (c.folderExists) fs::create_directories(Projects(c.remembered));
        AppState saved;
        saved.ProjectName = c.remembered;
        saved.LastIpAddress = "10.0.0.7";
        saved.LanguageName = "English";
        saved.InternetEnabled = true;
        saved.MakerHost = "configurator.example:8080";
        ws.write("Quillmarch.xml", Settings_Bytes(saved));
        // A fresh state makes Start take its values from the file just written and not from the
        // pass before.
        st = AppState{};
        Start();
        if (c.folderExists) {
            EXPECT_EQ(Child<QLabel>("L_Name_Conf")->text(), Text(kTxMainOpenedConfiguration));
            EXPECT_EQ(Child<QLabel>("L_Name_Conf_L2")->text(), c.remembered);
            EXPECT_EQ(st.ParGenFile, Projects(c.remembered) + "/ParGen.xml");
            EXPECT_EQ(st.RCobDefFile, Projects(c.remembered) + "/RCobDef.xml");
        } else {
            EXPECT_EQ(Child<QLabel>("L_Name_Conf")->text(), Text(kTxMainNoConfiguration));
            EXPECT_EQ(Child<QLabel>("L_Name_Conf_L2")->text(), Text(kTxMainNoConfigurationHint));
            EXPECT_FALSE(Child<QPushButton>("Btn_CreateBin")->isEnabled());
        }
        // rfind with position 0 can match only at the start, so this is a "starts with" test. The
        // port is part of the host and must appear in both titles.
        EXPECT_TRUE(st.WindowTitle.rfind("configurator.example:8080 - Configurator", 0) == 0);
        EXPECT_TRUE(window->windowTitle().endsWith(" - configurator.example:8080"));
        window->close();
        // Written back unchanged, the remembered name included.
        EXPECT_EQ(ws.read("Quillmarch.xml"), Settings_Bytes(saved));
        // The window works on st, so it goes before the next pass assigns a new state.
        window.reset();
    }
}

TEST_F(MainWindowTest, UpdateTimerRunsOnlyWithBothSwitchesOn) {
    // The two low bits of mask are the two switches: 0 is both off, 1 only InternetEnabled, 2 only
    // UpdateCheckEnabled, 3 both. Only 3 may start the timer, yet the interval is the same in all
    // four cases.
    for (int mask = 0; mask < 4; ++mask) {
        AppState saved;
        saved.LanguageName = "English";
        saved.InternetEnabled = mask & 1;
        saved.UpdateCheckEnabled = mask & 2;
        ws.write("Quillmarch.xml", Settings_Bytes(saved));
        st = AppState{};
        Start();
        EXPECT_EQ(window->Timer_Update()->isActive(), mask == 3) << mask;
        EXPECT_EQ(window->Timer_Update()->interval(), 60000);
        window.reset();
    }
}

TEST_F(MainWindowTest, LanguageOfTheSettingsAndChangeLanguage) {
    fs::create_directories(ws / "LANGUAGE");
    // Language files hold one byte per accented letter, here E9 for é, while the expected title
    // further down is UTF-8. The literal is split after the escape because a hex escape takes in
    // every hex digit that follows, and the "e" of "er" is one.
    ws.write("LANGUAGE/Francais.lng", "STR15 = Nouvelle configuration\nSTR25 = Cr\xE9"
                                      "er\nSTR33 = Ouvrir\n");
    // STR33 is left out on purpose of the check below: a text that this file lacks must come out
    // in English. The literal is split after DC for the same reason as above, since "b" is a hex
    // digit too.
    ws.write("LANGUAGE/Deutsch.lng", "STR15 = Neue Konfiguration\nSTR25 = Neu\nSTR9 = Keine\n"
                                     "STR10 = Schritt 1\nSTR19 = Neue Version\nSTR" +
                                         std::to_string(kTxAboutTitle) +
                                         " = \xDC"
                                         "ber\n");
    AppState saved;
    saved.LanguageName = "Francais";
    ws.write("Quillmarch.xml", Settings_Bytes(saved));
    Start();
    EXPECT_EQ(Child<QPushButton>("Btn_New")->text(), "Nouvelle configuration");
    EXPECT_EQ(window->FNew_Project()->windowTitle(), QString::fromUtf8("Cr\xC3\xA9"
                                                                       "er"));
    EXPECT_EQ(window->FOpenConf()->windowTitle(), "Ouvrir");

    // The signal is sent by hand, so the link appears without the timer running or a real check
    // being made.
    emit window->Timer_Update()->checked(true); // a newer version: the link shows
    st.LanguageName = "Deutsch";
    // The order matters: the name selects the file, Load_Language fills st with its texts, and
    // only then can Change_Language put them on the window and the dialogs already made.
    Load_Language(st);
    window->Change_Language();
    EXPECT_EQ(Child<QPushButton>("Btn_New")->text(), "Neue Konfiguration");
    EXPECT_EQ(window->FNew_Project()->windowTitle(), "Neu");
    // The French file had set this title to "Ouvrir". Getting English back shows that a load does
    // not leave texts of the previous language behind.
    EXPECT_EQ(window->FOpenConf()->windowTitle(), Text(kTxOpenTitle)); // English again
    // The configuration lines, the update link and the About box follow at once.
    EXPECT_EQ(Child<QLabel>("L_Name_Conf")->text(), "Keine");
    EXPECT_EQ(Child<QLabel>("L_Name_Conf_L2")->text(), "Schritt 1");
    EXPECT_TRUE(window->LL_Update()->text().contains(">Neue Version</a>"))
        << window->LL_Update()->text().toStdString();
    // This is the first use of the About box in this test, so it is made after the change, while
    // the New and Open dialogs above existed before it and had to be updated.
    EXPECT_EQ(window->FAbout()->windowTitle(), QString::fromUtf8("\xC3\x9C"
                                                                 "ber"));
}

// The dialogs come at their first use: one made after a change of language speaks the language
// in use then, is the same window at every later use, and follows the next change as well.
TEST_F(MainWindowTest, DialogsMadeAfterAChangeOfLanguageSpeakIt) {
    // One row per dialog: a name for the failure trace, a way to reach the dialog and the number
    // of its title text. The function type lets accessors with different return types share one
    // table.
    struct Dialog {
        const char* name;
        std::function<QDialog*()> get;
        int title;
    };
    // The table is built before Start, when there is no window to ask yet. The lambdas look at
    // window only when they are called, so they find the one that Start makes.
    const Dialog dialogs[] = {
        {"New", [&] { return window->FNew_Project(); }, kTxNewTitle},
        {"Open", [&] { return window->FOpenConf(); }, kTxOpenTitle},
        {"Serial update", [&] { return window->FBootSer(); }, kTxSerTitle},
        {"Ethernet update", [&] { return window->FBootTCP(); }, kTxTcpTitle},
        {"About", [&] { return window->FAbout(); }, kTxAboutTitle},
        {"Options", [&] { return window->FSoftOptions(); }, kTxOptTitle},
        {"Communication settings", [&] { return window->FParGen(); }, kTxCommTitle},
        {"Receive frames", [&] { return window->FReceive_NMEA2000_Frame(); }, kTxRecvTitle},
    };
    // Each title gets its own number as its text, for example "STR25 = Titel 25" for a title
    // numbered 25, so a dialog that takes another one's title is noticed.
    std::string file;
    for (const Dialog& d : dialogs)
        file += "STR" + std::to_string(d.title) + " = Titel " + std::to_string(d.title) + "\n";
    fs::create_directories(ws / "LANGUAGE");
    ws.write("LANGUAGE/Deutsch.lng", file);
    Start();
    EXPECT_TRUE(window->findChildren<QDialog*>().isEmpty()); // none before its first use

    st.LanguageName = "Deutsch";
    Load_Language(st);
    window->Change_Language();
    for (const Dialog& d : dialogs) {
        SCOPED_TRACE(d.name);
        QDialog* dlg = d.get();
        ASSERT_NE(dlg, nullptr);
        // Being a child of the window means Qt deletes the dialog with it, and lets the count at
        // the end of this test find it.
        EXPECT_EQ(dlg->parent(), window.get());
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Titel %1").arg(d.title));
        EXPECT_EQ(Find_Child<QLabel>(dlg, "L_SW_Code")->text(), "CF40718");
        EXPECT_EQ(d.get(), dlg); // kept for the rest of the run
    }

    st.LanguageName = "English";
    Load_Language(st);
    window->Change_Language();
    for (const Dialog& d : dialogs)
        EXPECT_EQ(d.get()->windowTitle(), Text(d.title)) << d.name;
    // Both counts are tied to the table, so a dialog added to the window needs a row here too. The
    // second count takes direct children only, so a dialog nested in another one would not add to
    // it.
    EXPECT_EQ(window->All_Dialogs().size(), std::size(dialogs));
    EXPECT_EQ(window->findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly).size(),
              qsizetype(std::size(dialogs))); // still one of each
}

TEST_F(MainWindowTest, MissingLanguageFileFallsBackToEnglishAndIsSaved) {
    AppState saved;
    saved.LanguageName = "Klingon";
    ws.write("Quillmarch.xml", Settings_Bytes(saved));
    Start();
    // The name itself is replaced, not just the texts, which is why the close then writes
    // "English" over the unknown language.
    EXPECT_EQ(st.LanguageName, "English");
    window->close();
    AppState reread;
    // Load_Setting is given nothing but this state, so AppDir has to name the workspace before the
    // call.
    reread.AppDir = ws.path();
    Load_Setting(reread);
    EXPECT_EQ(reread.LanguageName, "English");
}

TEST_F(MainWindowTest, MakersLinksOpenTheHomePageOrNothing) {
    Start();
    emit Child<QLabel>("L_Tarnwick")->linkActivated("home");
    EXPECT_EQ(urls.opened, std::vector<std::string>{
                               "http://www.quillmarch.example/HOME/default.asp?frompg=CF40718"});
    window.reset();

    // An empty host: no link text, no address opened, no host at the start of the title.
    AppState saved;
    saved.LanguageName = "English";
    saved.MakerHost = "";
    ws.write("Quillmarch.xml", Settings_Bytes(saved));
    st = AppState{};
    // The list of opened addresses belongs to the fixture and still holds the one from the first
    // window.
    urls.opened.clear();
    Start();
    EXPECT_TRUE(Child<QLabel>("L_Tarnwick")->text().isEmpty());
    // With no link text there is nothing to click, so the handler is called directly to show that
    // it too does nothing for an empty host.
    window->L_TarnwickClick();
    EXPECT_TRUE(urls.opened.empty());
    // The separator goes together with the host in both titles, so no stray dash is left at either
    // end.
    EXPECT_EQ(st.WindowTitle, "Configurator CF40718 - NMEA 2000 / Ethernet ");
    EXPECT_EQ(window->windowTitle(), "CF40718 Configurator - NMEA 2000 / Ethernet");
    window.reset();

    // A short host sits at its place.
    saved.MakerHost = "q.example";
    ws.write("Quillmarch.xml", Settings_Bytes(saved));
    st = AppState{};
    Start();
    // This is the regular place of the link. LayoutFollowsTheStepRows covers a host too long for
    // it, where x may be smaller but y stays 260.
    EXPECT_EQ(Child("L_Tarnwick")->pos(), QPoint(565, 260));
    window->L_TarnwickClick();
    // Exactly one address is expected: the empty host before must have added none since the list
    // was cleared.
    EXPECT_EQ(urls.opened,
              std::vector<std::string>{"http://q.example/HOME/default.asp?frompg=CF40718"});
}

// The About box opens the user guide beside the program as a file address, and offers nothing
// when no guide is there.
TEST_F(MainWindowTest, AboutBoxOpensTheUserGuide) {
    Start();
    auto* guide = window->FAbout()->findChild<QLabel*>("L_Guide");
    ASSERT_NE(guide, nullptr);
    // The box has not been shown, so isVisible would be false for any label in it. isHidden tells
    // whether this label itself is hidden.
    EXPECT_TRUE(guide->isHidden());
    window.reset();

    fs::create_directories(ws / "guide");
    ws.write("guide/index.html", "<html><body>Guide</body></html>");
    st = AppState{};
    Start();
    window->FAbout()->show();
    QCoreApplication::processEvents();
    // The earlier pointer went with the first window and its About box, so the label is looked up
    // again in the new one.
    guide = window->FAbout()->findChild<QLabel*>("L_Guide");
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(guide->isVisible());
    EXPECT_TRUE(guide->text().contains(">User guide</a>")) << guide->text().toStdString();
    emit guide->linkActivated("guide");
    ASSERT_EQ(urls.opened.size(), 1u);
    const std::string url = urls.opened[0];
    // The expected address is built by QUrl from the real path, fully encoded, so a blank or
    // accented letter in the workspace path does not upset the comparison.
    EXPECT_EQ(url, QUrl::fromLocalFile(QString::fromStdString(ws / "guide/index.html"))
                       .toString(QUrl::FullyEncoded)
                       .toStdString());
    EXPECT_TRUE(platform::Is_Openable_Url(url)) << url; // the real opener takes it
    window->FAbout()->hide();
}

TEST_F(MainWindowTest, ClosingIsNeverRefusedWhenTheSettingsCannotBeWritten) {
    // A folder of that name cannot be opened as a file, so the write fails on any platform without
    // touching access rights.
    fs::create_directories(ws / "Quillmarch.xml"); // a folder where the file should go
    Start();
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    // The messages are not cleared after Start, so this means one in all: the failed write is
    // reported once, and the start adds none of its own.
    EXPECT_EQ(MessageBox::shown().size(), 1);
    EXPECT_TRUE(fs::is_directory(ws / "Quillmarch.xml"));
}

TEST_F(MainWindowTest, StepsShowTheStateOfTheActiveConfiguration) {
    // One configuration at each stage: new; settings saved and rows in; images written; sent to
    // the device; an update that failed.
    struct Case {
        const char* name;
        std::optional<ParGenSettings> settings;
        std::optional<std::vector<ReceiveEntry>> rows;
        int images;                  // 0 none, 1 written, 2 and an updater run
        // Must be set in every row with images at 2, because the run recorded below reads its
        // value without asking whether there is one.
        std::optional<int> exit;     // the run's exit status
        QString step2, step3, step4; // the lines expected
    };
    // The expected lines are put together before the first Start, and st is replaced in each pass,
    // so the texts come from a state of their own.
    AppState en; // the English texts, as the window shows them
    Build_Default_Texts(en.Texts);
    ParGenSettings ethernet;
    ethernet.Device_Type = 1;
    const std::vector<ReceiveEntry> two = {Entry("130306", "1"),
                                           Entry("129029", "3", "N", "Y", "1", "43")};
    const QString saved = Tx(en, kTxStepSettingsSaved, {Tx(en, kTxDeviceTypeDipSwitch)});
    // The second number is a sum over the rows: 8 for the 130306 row, as the one-row case expects,
    // plus the 43 given in the 129029 row makes 51.
    const QString rows = Tx(en, kTxStepRows, {"2", "51", "2000"});
    const Case cases[] = {
        {"New", std::nullopt, std::nullopt, 0, std::nullopt, Tx(en, kTxStepSettingsDefaults),
         Tx(en, kTxStepNoRows), Tx(en, kTxStepNoUpdate)},
        {"Saved", ethernet, two, 0, std::nullopt, saved, rows, Tx(en, kTxStepNoUpdate)},
        {"Written", ethernet, std::vector<ReceiveEntry>{two[0]}, 1, std::nullopt, saved,
         Tx(en, kTxStepOneRow, {"8", "2000"}), Tx(en, kTxStepImagesOnly, {"@written"})},
        {"Sent", ethernet, two, 2, 0, saved, rows,
         Tx(en, kTxStepLastUpdateOk, {"2026-12-14 18:42:44"})},
        {"Failed", ethernet, two, 2, 3, saved, rows,
         Tx(en, kTxStepLastUpdateFailed, {"2026-12-14 18:42:44", "exit status 3"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = Projects(c.name);
        fs::create_directories(dir + "/bin");
        cf::test::Config files{c.settings, c.rows};
        files.writeTo(dir);
        // A copy, because the expected line may still need a time that is known only after the
        // images have been written.
        QString step4 = c.step4;
        if (c.images) {
            history::RecordOutcome out;
            ASSERT_FALSE(history::Write_Images_And_Record(
                dir, cf::test::Build(files), {files.parGenBytes(), files.rCobDefBytes()},
                "Update Device", out));
            std::vector<history::HistoryEntry> entries;
            ASSERT_FALSE(history::Read_History(dir, entries));
            // Each case has its own folder, so the last entry is the one just written. Only the
            // "Written" line contains the marker; the other lines come through unchanged.
            step4.replace("@written", QString::fromStdString(entries.back().written));
            // The update is attached to the entry that the write above returned. Its exit status
            // decides the line: 0 gives the plain time, while 3 also shows "exit status 3".
            if (c.images == 2)
                ASSERT_FALSE(history::Record_Update(
                    dir, out.entry,
                    {"2026-12-14 18:42:44", "TCP_40718_Update.exe", "NO NO PW NO",
                     "exit status " + std::to_string(*c.exit), c.exit}));
        }
        AppState remembered;
        remembered.ProjectName = c.name;
        ws.write("Quillmarch.xml", Settings_Bytes(remembered));
        st = AppState{};
        Start();
        for (const char* step : {"Btn_Prm_Gen", "Btn_Receive_NMEA", "Btn_CreateBin"}) {
            EXPECT_TRUE(Child<QPushButton>(step)->isEnabled()) << step;
            EXPECT_FALSE(Child<QPushButton>(step)->toolTip().contains(Tx(en, kTxStepNeedsConfig)))
                << step;
        }
        EXPECT_EQ(Child<QLabel>("L_Step_2_State")->text(), c.step2);
        EXPECT_EQ(Child<QLabel>("L_Step_3_State")->text(), c.step3);
        EXPECT_EQ(Child<QLabel>("L_Step_4_State")->text(), step4);
        // Each line stays beside its button, within the window and clear of the maker's link.
        for (const char* line : {"L_Step_2_State", "L_Step_3_State", "L_Step_4_State"}) {
            // The texts differ in length from case to case, so the geometry is checked for each of
            // them and not just once.
            const QRect r = Child(line)->geometry();
            EXPECT_TRUE(QRect(QPoint(0, 0), window->size()).contains(r)) << line;
            // (a maker's address that is empty takes no room)
            if (!Child<QLabel>("L_Tarnwick")->text().isEmpty())
                EXPECT_FALSE(r.intersects(Child("L_Tarnwick")->geometry())) << line;
        }
        window.reset();
    }
}

TEST_F(MainWindowTest, StepLinesFollowWhatTheStepsDo) {
    // The folder has to exist before Start, or the remembered name would not be opened and the
    // receive button would stay disabled.
    fs::create_directories(Projects("Boat") + "/bin");
    AppState remembered;
    remembered.ProjectName = "Boat";
    ws.write("Quillmarch.xml", Settings_Bytes(remembered));
    Start();
    EXPECT_EQ(Child<QLabel>("L_Step_3_State")->text(), Tx(st, kTxStepNoRows));
    // Rows saved in the receive editor show as soon as it closes.
    On_Modal([this](QDialog* d) {
        // This runs while the editor is open, during the click further down. It has to be set up
        // before that click, which returns only once the editor has closed.
        auto* editor = qobject_cast<TFReceive_NMEA2000_Frame*>(d);
        ASSERT_NE(editor, nullptr);
        editor->table().Set_Cell(1, kColPGN, "130306");
        editor->table().Set_Cell(1, kColSourceAddress, "1");
        // OK saves the row and closes the editor, which lets the click return.
        editor->Btn_OKClick();
    });
    Child<QPushButton>("Btn_Receive_NMEA")->click();
    // Nothing is called to refresh the window in between, so the step's own handler must have
    // updated the line. One 130306 row gives the same 8 of 2000 as in the test above.
    EXPECT_EQ(Child<QLabel>("L_Step_3_State")->text(), Tx(st, kTxStepOneRow, {"8", "2000"}));
}

} // namespace
} // namespace cf::ui::test
