/*
 * Tests the options dialog in two settings: alone, on a temporary language folder with a fake HTTP
 * client and URL opener, and behind the main window's options button with the shipped languages.
 * The dialog reads AppState each time it is shown and writes its choices back only on OK, whereas
 * the texts of a picked language go into st.Texts at once; the tests check both sides of that
 * split. State and language files therefore have to be in place before the dialog is shown.
 * Message boxes run in test mode, where a question without a queued answer counts as yes.
 */
#include "ui/options/SoftOptionsDialog.h"

#include "core/fs/AtomicFile.h"
#include "core/lang/TextTable.h"
#include "core/workspace/SettingsFile.h"
#include "fakes/FakeHttpClient.h"
#include "fakes/FakeUrlOpener.h"
#include "support/TempDir.h"
#include "support/ui/Widgets.h"
#include "support/ui/WindowTestSupport.h"
#include "ui/options/UpdateTimer.h"
#include "ui/shared/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace {

using cf::test::Find_Child;
using cf::ui::MessageBox;
using cf::ui::TFSoftOptions;

// Shown in the dialog's own terms: not explicitly hidden (a widget on the other tab counts too).
bool shown(const QWidget* w) {
    return !w->isHidden();
}

// The dialog is built at the first call of dialog(), not in SetUp, so a test can first prepare st
// and the language folder. dlg.reset() makes the next call build a new one from the values of that
// moment.
class SoftOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No widget can be created without the application object, so this precedes everything
        // that may build the dialog.
        cf::test::Ensure_Qt_App();
        MessageBox::setTestMode(true);
        // The built-in English texts, which the tests compare with as literals.
        cf::Build_Default_Texts(st.Texts);
        st.LanguageDir = dir;
        st.LanguageName = "English";
        st.SoftwareCode = cf::kSoftwareCode;
        st.MakerHost = "www.maker.example";
        services.http = &http;
        services.urls = &urls;
    }
    void TearDown() override {
        dlg.reset();
        // The record of messages is static and would otherwise carry over into the next test.
        MessageBox::clear();
    }

    TFSoftOptions& dialog() {
        if (!dlg) {
            dlg = std::make_unique<TFSoftOptions>(st, services);
            // The timer that OK arms or stops; the tests look at it through the same member.
            dlg->setUpdateTimer(&timer);
        }
        return *dlg;
    }
    // Shows the dialog (running its showing sequence) without a modal loop.
    TFSoftOptions& open() {
        // Also shows the same dialog again after OK or Cancel has closed it. On a dialog that is
        // still visible show() does nothing, so the showing sequence would not run again.
        dialog().show();
        return *dlg;
    }
    template <typename T> T* child(const char* name) { return Find_Child<T>(&dialog(), name); }
    QString label(const char* name) { return child<QLabel>(name)->text(); }
    void click(const char* name) { QTest::mouseClick(child<QWidget>(name), Qt::LeftButton); }
    int slotsShown() {
        int n = 0;
        for (int k = 1; k <= 6; ++k)
            if (shown(child<QLabel>(QStringLiteral("L_L%1").arg(k).toLatin1().constData()))) ++n;
        return n;
    }

    void writeFile(const std::string& name, const std::string& bytes) {
        // Write_File_Atomic gives a result that tests false on success, hence ASSERT_FALSE.
        ASSERT_FALSE(cf::Write_File_Atomic(dir + "/" + name, bytes));
    }
    // One flat colour over the whole picture, so the colour alone tells which file a label shows,
    // even if the picture was scaled.
    void writeFlag(const std::string& name, QColor colour) {
        QImage img(48, 32, QImage::Format_RGB32);
        img.fill(colour);
        ASSERT_TRUE(img.save(QString::fromStdString(dir + "/" + name), "BMP"));
    }
    // Takes the centre pixel. A label without a picture gives an invalid QColor, which equals none
    // of the flag colours.
    QColor flagColour(const char* name) {
        const QPixmap pm = child<QLabel>(name)->pixmap();
        return pm.isNull() ? QColor() : pm.toImage().pixelColor(pm.width() / 2, pm.height() / 2);
    }

    // Must stay above dir, which is initialised from it: members are built in the order of their
    // declaration.
    cf::test::TempDir tmp;
    const std::string dir = tmp.path();
    cf::AppState st;
    cf::test::FakeHttpClient http;
    cf::test::FakeUrlOpener urls;
    cf::ui::Services services;
    cf::ui::UpdateTimer timer;
    // Declared last, so it is destroyed before the state, services and timer it was given.
    std::unique_ptr<TFSoftOptions> dlg;
};

struct PagesCase {
    int files;
    const char* pageLabel;
    bool prev, next;
    int slotCount;
};

TEST_F(SoftOptionsTest, PagesOfSixLanguages) {
    // Next is hidden just where the page number equals the page count: 1 / 1 hides it, 1 / 0 and 1
    // / 2 do not. The case of seven must stay last, because the steps after the loop go on with
    // its dialog and files.
    const PagesCase cases[] = {
        {0, "Page 1 / 0", false, true, 0},
        {6, "Page 1 / 1", false, false, 6},
        {7, "Page 1 / 2", false, true, 6},
    };
    for (const PagesCase& c : cases) {
        SCOPED_TRACE(c.files);
        // Each case starts from a new folder and a new dialog, so neither files nor the page of
        // the case before can count.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directory(dir);
        for (int i = 0; i < c.files; ++i)
            writeFile("Lang" + std::to_string(i) + ".lng", "");
        dlg.reset();
        open();
        EXPECT_EQ(label("L_Page_Lang"), c.pageLabel);
        EXPECT_EQ(shown(child<QPushButton>("Btn_Prev")), c.prev);
        EXPECT_EQ(shown(child<QPushButton>("Btn_Next")), c.next);
        EXPECT_EQ(slotsShown(), c.slotCount);
    }

    // Seven files: the last page holds one slot, Previous and no Next.
    click("Btn_Next");
    EXPECT_EQ(dlg->shownPage(), 2);
    EXPECT_EQ(label("L_Page_Lang"), "Page 2 / 2");
    EXPECT_TRUE(shown(child<QPushButton>("Btn_Prev")));
    EXPECT_FALSE(shown(child<QPushButton>("Btn_Next")));
    EXPECT_EQ(slotsShown(), 1);
    // The names count from Lang0: the first page takes Lang0 to Lang5, so the seventh file is
    // alone in slot 1.
    EXPECT_EQ(label("L_L1"), "Lang6");
    child<QPushButton>("Btn_Next")->click(); // hidden now; its handler stays on the last page
    EXPECT_EQ(dlg->shownPage(), 2);
    click("Btn_Prev");
    EXPECT_EQ(dlg->shownPage(), 1);
    EXPECT_EQ(slotsShown(), 6);

    // No files: Next is shown but has nothing to go to.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directory(dir);
    dlg.reset();
    open();
    click("Btn_Next");
    EXPECT_EQ(dlg->shownPage(), 1);
    EXPECT_EQ(label("L_Page_Lang"), "Page 1 / 0");
}

TEST_F(SoftOptionsTest, ListIgnoresCaseAndLeavesOutReadOnlyFiles) {
    writeFile("english.lng", "");
    writeFile("Deutsch.lng", "");
    writeFile("Locked.lng", "");
    // Readable but not writable: the file is left out of the list and takes no slot, so three
    // files give two names.
    ASSERT_EQ(chmod((dir + "/Locked.lng").c_str(), 0444), 0);
    open();
    // The list keeps the file names with their extension; the labels show them without it.
    EXPECT_EQ(dlg->languages(), (std::vector<std::string>{"Deutsch.lng", "english.lng"}));
    EXPECT_EQ(label("L_L1"), "Deutsch");
    EXPECT_EQ(label("L_L2"), "english");
    EXPECT_EQ(slotsShown(), 2);
}

TEST_F(SoftOptionsTest, FlagOfTheLanguageElseTheDefaultElseNone) {
    writeFile("Alpha.lng", "");
    writeFile("Beta.lng", "");
    writeFlag("Alpha.bmp", Qt::red);
    writeFlag("DefaultFlag.bmp", Qt::blue);
    open();
    // Alpha has its own picture, Beta has none and gets the default one.
    EXPECT_EQ(flagColour("I_L1"), QColor(Qt::red));
    EXPECT_EQ(flagColour("I_L2"), QColor(Qt::blue));
    EXPECT_TRUE(shown(child<QLabel>("I_L2")));

    // Without the default picture a language without its own shows its name alone; a picture
    // that cannot be read counts as missing.
    std::filesystem::remove(dir + "/DefaultFlag.bmp");
    // Replaces the red flag, so Alpha too would need the default, which has just been removed.
    writeFile("Alpha.bmp", "not a picture");
    // The flags are looked up at each showing, so hiding and showing the same dialog is enough to
    // take in the changed files.
    dlg->hide();
    dlg->show();
    EXPECT_FALSE(shown(child<QLabel>("I_L1")));
    EXPECT_FALSE(shown(child<QLabel>("I_L2")));
    EXPECT_TRUE(shown(child<QLabel>("L_L2")));
}

// Starts each test with the dialog open on two languages, English in slot 1 and in use, French in
// slot 2.
class LanguagePick : public SoftOptionsTest {
protected:
    void SetUp() override {
        SoftOptionsTest::SetUp();
        writeFile("English.lng", "");
        // UTF-8 with a byte order mark; C2 B6 is the paragraph sign that marks where a value goes.
        // A hex escape takes in every hex digit after it, so a text starting with 0-9 or A-F right
        // behind one needs a new literal, as in "\xBF" "ABC".
        writeFile("French.lng", "\xEF\xBB\xBFSTR38 = Options du logiciel\n"
                                "STR42 = Langue choisie : \xC2\xB6\n"
                                "STR54 = Changer la langue de \xC2\xB6\n"
                                "STR55 = \xC2\xB6 en \xC2\xB6\n");
        // Plays the main window's part: it counts the calls and has the dialog renew its own
        // texts. Without Set_Lang() the title would stay English after a pick.
        dialog().setChangeLanguage([this] {
            ++changes;
            dlg->Set_Lang();
        });
        open();
    }
    int changes = 0;
};

TEST_F(LanguagePick, ConfirmedPickLoadsAtOnceAndOkCommitsIt) {
    // No answer is queued, so the question counts as answered yes.
    click("L_L2"); // French
    EXPECT_EQ(MessageBox::lastShown(),
              "Do you want to change the Language from English to French?");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(st.Text(cf::kTxOptTitle), "Options du logiciel");
    EXPECT_EQ(dlg->windowTitle(), "Options du logiciel");
    EXPECT_EQ(label("L_Sel_Lang"), "Langue choisie : French");
    // The language in use and st.LanguageName are separate: the pick moves the first, OK copies it
    // to the second.
    EXPECT_EQ(dlg->languageInUse(), "French");
    EXPECT_EQ(st.LanguageName, "English"); // only OK changes it

    // The next question is asked in the new language; picking the language in use asks too.
    MessageBox::queueAnswer(true);
    // The flag picks its language just as the name does. French is already in use, yet the
    // question comes and the change runs again, so changes goes from 1 to 2.
    click("I_L2");
    EXPECT_EQ(MessageBox::lastShown(), "Changer la langue de French en French?");
    EXPECT_EQ(changes, 2);

    click("Btn_OK");
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(st.LanguageName, "French");
}

TEST_F(LanguagePick, CancelKeepsLanguageNameAndNoKeepsEverything) {
    // Used up by the first click; the second click finds none queued and goes through.
    MessageBox::queueAnswer(false);
    click("L_L2");
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(dlg->languageInUse(), "English");
    EXPECT_EQ(st.Text(cf::kTxOptTitle), "Software Options");

    click("L_L2");
    EXPECT_EQ(st.Text(cf::kTxOptTitle), "Options du logiciel");
    click("Btn_Cancel");
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_EQ(st.LanguageName, "English");
    // The program keeps showing the picked language until the end of the run.
    EXPECT_EQ(st.Text(cf::kTxOptTitle), "Options du logiciel");

    // The next showing starts again from LanguageName.
    dlg->show();
    EXPECT_EQ(dlg->languageInUse(), "English");
}

TEST_F(LanguagePick, UnusableFileKeepsEnglishAndSaysWhy) {
    // The length is needed because the text starts with a zero byte, where a plain C string would
    // end: three control bytes and the six letters of "binary" make 9.
    writeFile("French.lng", std::string("\0\1\2binary", 9));
    click("L_L2");
    EXPECT_EQ(st.Text(cf::kTxOptTitle), "Software Options");
    // The change is still announced, although the texts stay as they were.
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(MessageBox::shown().size(), 2); // the question, then the error
    EXPECT_TRUE(MessageBox::lastShown().contains("French.lng"))
        << MessageBox::lastShown().toStdString();
    EXPECT_EQ(st.LanguageName, "English");
}

TEST_F(LanguagePick, VanishedFileFallsBackToEnglish) {
    // The dialog is already open, so slot 2 still offers French after its file has gone.
    std::filesystem::remove(dir + "/French.lng");
    click("L_L2");
    // The pick itself stands; only the texts fall back to the built-in ones.
    EXPECT_EQ(dlg->languageInUse(), "French");
    EXPECT_EQ(st.Text(cf::kTxOptTitle), "Software Options");
    EXPECT_EQ(st.LanguageName, "English");
}

TEST_F(SoftOptionsTest, ShowingStartsFromTheProcessValues) {
    st.InternetEnabled = true;
    st.UpdateCheckEnabled = false;
    // Seven files make a second page, so that there is a page to leave and come back from.
    for (int i = 0; i < 7; ++i)
        writeFile("L" + std::to_string(i) + ".lng", "");
    open();
    auto* tabs = child<QTabWidget>("PC_Options");
    // Moves the dialog away from its starting state: the other tab, the second page, the link
    // visible. The next showing has to undo all three.
    tabs->setCurrentIndex(1);
    click("Btn_Next");
    child<QLabel>("LL_Check_Update")->show();
    dlg->hide();

    dlg->show();
    EXPECT_EQ(tabs->currentWidget()->objectName(), "TS_Language");
    EXPECT_EQ(dlg->shownPage(), 1);
    EXPECT_FALSE(shown(child<QLabel>("LL_Check_Update")));
    EXPECT_TRUE(child<QCheckBox>("CB_En_Con")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("CB_Update")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("CB_Update")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("Btn_Check_Update")->isEnabled());
    EXPECT_EQ(label("L_SW_Code"), "CF40718");
}

// The units for the windows: shown as the process has them, taken only with OK.
TEST_F(SoftOptionsTest, UnitsAreChosenAndTakenWithOk) {
    st.Units = "nautical";
    open();
    auto* units = child<QComboBox>("CB_Units");
    EXPECT_EQ(units->currentIndex(), 1);
    EXPECT_FALSE(units->itemText(0).isEmpty());
    units->setCurrentIndex(0);
    click("Btn_Cancel");
    EXPECT_EQ(st.Units, "nautical");
    open();
    // The choice left behind by Cancel is gone: the box is set from st.Units again at this
    // showing.
    EXPECT_EQ(units->currentIndex(), 1);
    units->setCurrentIndex(0);
    click("Btn_OK");
    EXPECT_EQ(st.Units, "");
    open();
    units->setCurrentIndex(1);
    click("Btn_OK");
    EXPECT_EQ(st.Units, "nautical");
}

// The first pair is the state the dialog starts from, the second pair what must then be enabled.
struct SwitchCase {
    bool internet, update;
    bool updateEnabled, checkEnabled;
};

TEST_F(SoftOptionsTest, EnablingRuleOfTheTwoBoxes) {
    // The update box follows the internet switch alone; the check button needs both switches. So
    // internet on and update off gives an enabled box and a disabled button.
    const SwitchCase cases[] = {
        {false, false, false, false},
        {false, true, false, false}, // disabled, but keeps its tick
        {true, false, true, false},
        {true, true, true, true},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.internet) + std::to_string(c.update));
        st.InternetEnabled = c.internet;
        st.UpdateCheckEnabled = c.update;
        dlg.reset();
        open();
        EXPECT_EQ(child<QCheckBox>("CB_Update")->isChecked(), c.update);
        EXPECT_EQ(child<QCheckBox>("CB_Update")->isEnabled(), c.updateEnabled);
        EXPECT_EQ(child<QPushButton>("Btn_Check_Update")->isEnabled(), c.checkEnabled);
    }
}

TEST_F(SoftOptionsTest, ClearingInternetKeepsTheUpdateTickAndOkStopsTheTimer) {
    st.InternetEnabled = st.UpdateCheckEnabled = true;
    // Running before the dialog opens, so that OK has something to stop.
    timer.Arm(st);
    ASSERT_TRUE(timer.isActive());
    open();
    child<QCheckBox>("CB_En_Con")->click();
    EXPECT_FALSE(child<QCheckBox>("CB_Update")->isEnabled());
    EXPECT_TRUE(child<QCheckBox>("CB_Update")->isChecked());
    EXPECT_FALSE(child<QPushButton>("Btn_Check_Update")->isEnabled());

    click("Btn_OK");
    EXPECT_FALSE(st.InternetEnabled);
    // The update switch is stored as ticked even though its box was disabled. That is why one
    // click on the internet box is enough below to have both on again.
    EXPECT_TRUE(st.UpdateCheckEnabled);
    EXPECT_FALSE(timer.isActive());

    // Both on again: OK arms the timer.
    open();
    child<QCheckBox>("CB_En_Con")->click();
    click("Btn_OK");
    EXPECT_TRUE(st.InternetEnabled && st.UpdateCheckEnabled);
    EXPECT_TRUE(timer.isActive());
}

TEST_F(SoftOptionsTest, CancelCommitsNoSwitch) {
    open();
    // Ticks the box, since the switch starts off in the state; Cancel must leave both the state
    // and the timer alone.
    child<QCheckBox>("CB_En_Con")->click();
    click("Btn_Cancel");
    EXPECT_FALSE(st.InternetEnabled);
    EXPECT_FALSE(timer.isActive());
}

TEST_F(SoftOptionsTest, CheckOnRequest) {
    st.InternetEnabled = st.UpdateCheckEnabled = true;
    open();
    auto* link = child<QLabel>("LL_Check_Update");

    // 2.004 counts as newer and 2.003, further down, does not, so the two answers lie on either
    // side of the comparison. The line end after the number does no harm.
    http.answer = "VER. 2.004\r\n";
    click("Btn_Check_Update");
    ASSERT_EQ(http.requests.size(), 1u);
    EXPECT_EQ(http.requests[0].host, "www.maker.example");
    EXPECT_EQ(http.requests[0].path, "/home/download/GetversionSW.asp");
    EXPECT_EQ(http.requests[0].query, (cf::platform::HttpQuery{{"nomesw", "CF40718"}}));
    EXPECT_TRUE(shown(link));
    EXPECT_EQ(link->textFormat(), Qt::RichText);
    EXPECT_TRUE(link->text().contains(">New Version Available. Click Here for more Details<"));
    // The signal is sent directly instead of clicking on the text. The address has to reach the
    // opener whole, with the part after the #.
    emit link->linkActivated("http://www.maker.example/Home/download/download.asp#GW40718");
    EXPECT_EQ(urls.opened, (std::vector<std::string>{
                               "http://www.maker.example/Home/download/download.asp#GW40718"}));
    EXPECT_TRUE(link->text().contains(
        "href=\"http://www.maker.example/Home/download/download.asp#GW40718\""));

    // An equal or older version and an answer that holds no version end alike: the label stays
    // visible but turns from a rich text link into plain text.
    for (const char* answer : {"VER. 2.003", "VER. 0.000", "", "<html>error</html>"}) {
        http.answer = answer;
        click("Btn_Check_Update");
        EXPECT_EQ(link->textFormat(), Qt::PlainText) << answer;
        EXPECT_EQ(link->text(), "No Update Available") << answer;
        EXPECT_TRUE(shown(link));
    }
}

TEST_F(SoftOptionsTest, NoHostMeansNoRequest) {
    st.MakerHost.clear();
    // Would count as newer if it were ever read, so a false result shows that no request was made.
    http.answer = "VER. 9.999";
    EXPECT_FALSE(dialog().Check_Version());
    EXPECT_TRUE(http.requests.empty());
}

// The dialog behind the main window's Options button, with the shipped languages.
class OptionsFromMainWindow : public cf::ui::test::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // Replaced before Start(), so that no check of the main window goes out to the network.
        services.http = &http;
        namespace fs = std::filesystem;
        // The tests work on a copy of the built language files, in the LANGUAGE folder of their
        // own workspace.
        fs::create_directories(ws / "LANGUAGE");
        for (const auto& entry : fs::directory_iterator(std::string(CF_BIN_DIR) + "/LANGUAGE"))
            fs::copy_file(entry.path(), ws / ("LANGUAGE/" + entry.path().filename().string()));
    }
    // Opens the options from the main window and runs `inside` on the modal dialog.
    void Options(const std::function<void(TFSoftOptions*)>& inside) {
        // Capturing by reference works because the click below returns only after the dialog has
        // closed, while `inside` still exists.
        cf::ui::test::On_Modal([&](QDialog* d) {
            auto* dlg = qobject_cast<TFSoftOptions*>(d);
            ASSERT_NE(dlg, nullptr);
            inside(dlg);
            // A dialog left open by `inside` would keep the click from returning.
            if (dlg->isVisible()) dlg->reject();
        });
        Child<QPushButton>("Btn_Opz")->click();
    }
    // Looks only at the slots of the current page, which is enough for the five shipped languages.
    // The question that follows the click counts as answered yes unless the test queues another
    // answer.
    static void Pick(TFSoftOptions* dlg, const char* language) {
        for (int k = 1; k <= 6; ++k) {
            auto* name = dlg->findChild<QLabel*>(QStringLiteral("L_L%1").arg(k));
            if (name && !name->isHidden() && name->text() == language) {
                QTest::mouseClick(name, Qt::LeftButton);
                return;
            }
        }
        ADD_FAILURE() << language << " not offered";
    }
    static void Click(TFSoftOptions* dlg, const char* name) {
        // Looked up as QAbstractButton, so it serves push buttons and check boxes alike.
        Find_Child<QAbstractButton>(dlg, name)->click();
    }
    // Reads the settings file into a new state, so it shows what was written to disk, not what st
    // holds.
    cf::AppState Saved() {
        cf::AppState saved;
        saved.AppDir = ws.path();
        cf::Load_Setting(saved);
        return saved;
    }

    cf::test::FakeHttpClient http;
};

TEST_F(OptionsFromMainWindow, SwitchesTheProgramToItalianAndBack) {
    Start();
    EXPECT_EQ(Child<QPushButton>("Btn_New")->text(), "New Configuration");
    Options([&](TFSoftOptions* dlg) {
        EXPECT_EQ(dlg->languages(),
                  (std::vector<std::string>{"Deutsch.lng", "English.lng", "Espanol.lng",
                                            "Francais.lng", "Italiano.lng"}));
        Pick(dlg, "Italiano");
        // At once, before OK: the main window and the dialog speak Italian.
        EXPECT_EQ(Child<QPushButton>("Btn_New")->text(), "Nuova configurazione");
        EXPECT_EQ(dlg->windowTitle(), "Opzioni software");
        EXPECT_EQ(st.LanguageName, "English");
        Click(dlg, "Btn_OK");
    });
    EXPECT_EQ(st.LanguageName, "Italiano");
    EXPECT_EQ(Saved().LanguageName, "Italiano"); // written at once, not only on close
    EXPECT_EQ(Child<QPushButton>("Btn_Opz")->toolTip(), "Opzioni");

    Options([&](TFSoftOptions* dlg) {
        Pick(dlg, "English");
        // The question is already in Italian, the language being left.
        EXPECT_EQ(MessageBox::lastShown(), "Vuoi cambiare la lingua da Italiano a English?");
        Click(dlg, "Btn_OK");
    });
    EXPECT_EQ(Child<QPushButton>("Btn_New")->text(), "New Configuration");
    EXPECT_EQ(Saved().LanguageName, "English");
}

TEST_F(OptionsFromMainWindow, CancelKeepsLanguageNameAndWritesNothing) {
    Start();
    Options([&](TFSoftOptions* dlg) {
        Pick(dlg, "Deutsch");
        Click(dlg, "Btn_Cancel");
    });
    // As with the dialog alone, the picked texts stay on screen after Cancel while the stored name
    // does not change.
    EXPECT_EQ(Child<QPushButton>("Btn_New")->text(), "Neue Konfiguration");
    EXPECT_EQ(st.LanguageName, "English");
    EXPECT_FALSE(std::filesystem::exists(ws / "Quillmarch.xml"));
}

TEST_F(OptionsFromMainWindow, OkSavesTheSwitchesAndClearingOneStopsTheTimer) {
    cf::AppState on;
    on.LanguageName = "English";
    on.InternetEnabled = on.UpdateCheckEnabled = true;
    // Written before Start(), which loads both switches and arms the timer.
    ws.write("Quillmarch.xml", cf::Settings_Bytes(on));
    Start();
    ASSERT_TRUE(window->Timer_Update()->isActive());

    Options([&](TFSoftOptions* dlg) {
        // A click toggles: here it clears the tick, at the second opening it sets it again.
        Click(dlg, "CB_Update");
        Click(dlg, "Btn_OK");
    });
    EXPECT_FALSE(window->Timer_Update()->isActive());
    EXPECT_TRUE(Saved().InternetEnabled);
    EXPECT_FALSE(Saved().UpdateCheckEnabled);

    // On again: the timer waits a full minute, as no check has run yet.
    Options([&](TFSoftOptions* dlg) {
        Click(dlg, "CB_Update");
        Click(dlg, "Btn_OK");
    });
    EXPECT_TRUE(window->Timer_Update()->isActive());
    EXPECT_EQ(window->Timer_Update()->interval(), 60000);
    EXPECT_TRUE(Saved().UpdateCheckEnabled);
}

TEST_F(OptionsFromMainWindow, TickShowsTheDownloadLinkOnlyForANewerVersion) {
    Start();
    auto* link = window->LL_Update();
    http.answer = "VER. 2.004";
    // Calls the tick's handler directly instead of waiting for the interval to pass.
    window->Timer_Update()->Timer_UpdateTimer();
    EXPECT_TRUE(link->isVisible());
    EXPECT_TRUE(link->text().contains(">New Version Available. Click Here for more Details<"));
    EXPECT_EQ(http.requests.at(0).host, "www.quillmarch.example");
    emit link->linkActivated("http://www.quillmarch.example/Home/download/download.asp#GW40718");
    EXPECT_EQ(urls.opened.back(),
              "http://www.quillmarch.example/Home/download/download.asp#GW40718");
    EXPECT_TRUE(link->text().contains(
        "href=\"http://www.quillmarch.example/Home/download/download.asp#GW40718\""));

    // A failed request at the next tick hides the link; the timer goes on every two hours.
    http.answer.clear();
    // The same handler with no usable answer: it must take back the link shown by the tick before.
    window->Timer_Update()->Timer_UpdateTimer();
    EXPECT_FALSE(link->isVisible());
    EXPECT_TRUE(window->Timer_Update()->isActive());
    EXPECT_EQ(window->Timer_Update()->interval(), 7200000);
}

} // namespace
