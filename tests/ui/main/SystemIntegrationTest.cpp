// The main window and its surroundings: links no browser opened, the workspace that cannot be
// created, and a termination signal that closes the program like its window.

#include "support/ui/WindowTestSupport.h"

#include "core/lang/HomePage.h"
#include "ui/main/AboutBox.h"
#include "ui/main/SignalClose.h"
#include "ui/options/SoftOptionsDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace cf::ui::test {
namespace {

namespace fs = std::filesystem;

using SystemIntegration = MainWindowFixture;

// Every link of the windows: an address no browser opened is shown, naming it and the reason.
TEST_F(SystemIntegration, ALinkNoBrowserOpenedIsShownWithItsAddress) {
    Start();
    urls.failWith = "\"xdg-open\" found no web browser to start (exit status 3)";
    const QString home = QString::fromStdString(Home_Page_Url(st.MakerHost, st.SoftwareCode));
    struct Case {
        const char* where;
        std::function<void()> click;
    } cases[] = {
        {"main window", [&] { emit Child<QLabel>("L_Tarnwick")->linkActivated("home"); }},
        {"About box",
         [&] { emit Find_Child<QLabel>(window->FAbout(), "L_Web")->linkActivated("home"); }},
        {"update link", [&] { emit window->LL_Update()->linkActivated("http://host/download"); }},
    };
    for (const Case& c : cases) {
        MessageBox::clear();
        c.click();
        ASSERT_EQ(MessageBox::shown().size(), 1) << c.where;
        const QString text = MessageBox::lastShown();
        EXPECT_TRUE(text.contains("exit status 3")) << c.where;
        EXPECT_TRUE(text.contains(QStringLiteral("http://"))) << c.where;
    }
    // The address itself, whole, for the user to copy.
    MessageBox::clear();
    window->L_TarnwickClick();
    EXPECT_TRUE(MessageBox::lastShown().endsWith(home)) << MessageBox::lastShown().toStdString();

    urls.failWith.clear();
    MessageBox::clear();
    window->L_TarnwickClick();
    EXPECT_TRUE(MessageBox::shown().isEmpty());
}

// An installed program whose user data folder cannot be made: said once, at start, with the
// folder and the reason; the window still comes up.
TEST_F(SystemIntegration, AWorkspaceThatCannotBeCreatedIsReportedOnceAtStart) {
    fs::create_directories(ws / "usr/bin");
    fs::create_directories(ws / "usr/share/cf40718/LANGUAGE");
    ws.write("blocked", "a file, not a folder");
    const char* old = std::getenv("XDG_DATA_HOME");
    std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", (ws / "blocked").c_str(), 1);
    window = std::make_unique<TFQuillmarcheFirmWare>(st, services,
                                                     ws / "usr/bin/Quillmarch_NMEA2000_Ethernet");
    old ? ::setenv("XDG_DATA_HOME", saved.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    window->show();
    ASSERT_EQ(MessageBox::shown().size(), 1);
    EXPECT_TRUE(MessageBox::lastShown().contains(QString::fromStdString(ws / "blocked/cf40718")));
    EXPECT_TRUE(window->isVisible());
}

// Refuses to close while `busy`, as the window does while an updater is waited for.
class CloseGate : public QObject {
public:
    bool busy = true;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (busy && event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// The byte the signal handler writes closes the window as its close button does: the settings
// are written. A window busy with an updater closes once the wait is over.
TEST_F(SystemIntegration, ATerminationSignalClosesTheWindowAndSavesTheSettings) {
    Start();
    CloseGate gate;
    window->installEventFilter(&gate);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    new SignalClose(window.get(), fds[0]);
    const unsigned char sig = SIGTERM;
    ASSERT_EQ(::write(fds[1], &sig, 1), 1);
    QTest::qWait(300); // the signal is taken, the close refused and tried again
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(fs::exists(ws / "Quillmarch.xml"));

    gate.busy = false;
    for (int i = 0; i < 100 && window->isVisible(); ++i)
        QTest::qWait(20);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(fs::exists(ws / "Quillmarch.xml"));
    window->removeEventFilter(&gate);
    window.reset();
    ::close(fds[0]);
    ::close(fds[1]);
}

} // namespace
} // namespace cf::ui::test
