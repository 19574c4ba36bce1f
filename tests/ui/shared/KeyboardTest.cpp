// Keyboard use of the dialogs: Escape, Enter, the tab order and the access keys of the buttons.

#include "ui/shared/Keyboard.h"
#include "support/ui/UpdateWizardSupport.h"
#include "ui/editors/ParGenDialog.h"
#include "ui/editors/ReceiveFrameDialog.h"
#include "ui/main/AboutBox.h"
#include "ui/main/NewProjectDialog.h"
#include "ui/main/OpenConfDialog.h"
#include "ui/options/SoftOptionsDialog.h"
#include "ui/update/BootSerDialog.h"
#include "ui/update/BootTcpDialog.h"

#include "core/fs/AtomicFile.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <functional>
#include <memory>

namespace cf::ui::test {
namespace {

class Keyboard : public WizardFixture {
protected:
    void SetUp() override {
        WizardFixture::SetUp();
        st.ParGenFile = st.ProjectDir + "/ParGen.xml";
        st.RCobDefFile = st.ProjectDir + "/RCobDef.xml";
    }
    // Shows `dlg` without blocking and makes it the active window, so keys and shortcuts reach it.
    static void Open(QDialog& dlg) {
        dlg.open();
        dlg.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    }
    static void Key(QDialog& dlg, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &dlg;
        QTest::keyClick(target, static_cast<Qt::Key>(key), mods);
    }
    // The names of the widgets Tab visits from the one with focus, until the chain comes back.
    static QStringList Tab_Order(QDialog& dlg, int steps) {
        QStringList names;
        for (int i = 0; i < steps; ++i) {
            names << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                  : QStringLiteral("<none>"));
            Key(dlg, Qt::Key_Tab);
        }
        return names;
    }
};

TEST_F(Keyboard, EscapeClosesAsCancel) {
    const std::function<std::unique_ptr<QDialog>()> make[] = {
        [&] { return std::make_unique<TFNew_Project>(st, nullptr); },
        [&] { return std::make_unique<TFOpenConf>(st, nullptr); },
        [&] { return std::make_unique<TFAbout>(st, nullptr, nullptr); },
        [&] { return std::make_unique<TFBootTCP>(st, services); },
        [&] { return std::make_unique<TFBootSer>(st, services); },
        [&] { return std::make_unique<TFParGen>(st); }, // unchanged: closes without asking
    };
    for (const auto& m : make) {
        std::unique_ptr<QDialog> dlg = m();
        Open(*dlg);
        Key(*dlg, Qt::Key_Escape);
        EXPECT_FALSE(dlg->isVisible()) << dlg->objectName().toStdString();
        EXPECT_EQ(dlg->result(), QDialog::Rejected) << dlg->objectName().toStdString();
    }
}

TEST_F(Keyboard, EnterPressesTheDefaultButton) {
    std::filesystem::create_directories(st.ProjectsDir + "/Boat Two");
    TFOpenConf open(st, nullptr);
    Open(open);
    Key(open, Qt::Key_Return);
    EXPECT_EQ(open.result(), QDialog::Accepted);
    EXPECT_FALSE(open.isVisible());

    TFAbout about(st, nullptr, nullptr);
    Open(about);
    Key(about, Qt::Key_Enter);
    EXPECT_EQ(about.result(), QDialog::Accepted);

    // The update wizards: Enter goes on to the next page, where no button is the default.
    ports.ports = {3};
    TFBootSer ser(st, services);
    Open(ser);
    EXPECT_TRUE(In<QPushButton>(&ser, "Btn_Next")->isDefault());
    Key(ser, Qt::Key_Return);
    EXPECT_TRUE(MessageBox::shown().isEmpty());
    EXPECT_TRUE(In<QPushButton>(&ser, "Btn_Update")->isVisible());
    EXPECT_FALSE(In<QPushButton>(&ser, "Btn_Update")->isDefault());
    EXPECT_FALSE(In<QPushButton>(&ser, "Btn_Next")->isDefault());
    ser.reject();
    Open(ser); // shown again: back on the first page with Next as the default
    EXPECT_TRUE(In<QPushButton>(&ser, "Btn_Next")->isDefault());
    ser.reject();
    EXPECT_TRUE(launcher.calls.empty());
}

TEST_F(Keyboard, TabFollowsTheLayout) {
    TFNew_Project create(st, nullptr);
    Open(create);
    EXPECT_EQ(Tab_Order(create, 4),
              QStringList({"E_New_Proj", "Btn_OK", "Btn_Cancel", "E_New_Proj"}));
    create.reject();

    TFBootTCP tcp(st, services);
    Open(tcp);
    In<QLineEdit>(&tcp, "E_IP1")->setFocus();
    EXPECT_EQ(Tab_Order(tcp, 8), QStringList({"E_IP1", "E_IP2", "E_IP3", "E_IP4", "Btn_Ping",
                                              "Btn_Cancel", "Btn_Next", "E_IP1"}));
    tcp.reject();
}

TEST_F(Keyboard, TabGoesDownTheCommunicationSettingsAsTheyAreRead) {
    TFParGen settings(st);
    Open(settings);
    const QStringList order = Tab_Order(settings, 30);
    EXPECT_EQ(order.first(), "CB_Select_Device"); // focus starts in a field
    const QStringList ethernet = {"E_SM4", "CB_Eth_EN_GAT", "E_GAT1"};
    EXPECT_NE(order.join(' ').indexOf(ethernet.join(' ')), -1) << order.join(' ').toStdString();
    EXPECT_LT(order.indexOf("Btn_Cancel"), order.indexOf("Btn_Select_Device_Collapse"));
    settings.reject();
}

TEST_F(Keyboard, LanguageIsChosenWithTabAndSpace) {
    st.LanguageDir = st.AppDir + "/LANGUAGE";
    std::filesystem::create_directories(st.LanguageDir);
    for (const char* name : {"Deutsch", "English"})
        Write_File_Atomic(st.LanguageDir + "/" + name + ".lng", "STR15 = x\n");
    st.LanguageName = "English";
    TFSoftOptions options(st, services);
    Open(options);
    In<QWidget>(&options, "qt_tabwidget_tabbar")->setFocus();
    Key(options, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), In<QWidget>(&options, "L_L1"));
    MessageBox::queueAnswer(false); // asked to switch to Deutsch: no
    Key(options, Qt::Key_Space);
    ASSERT_EQ(MessageBox::shown().size(), 1);
    EXPECT_TRUE(MessageBox::shown().first().contains("Deutsch"));
    options.reject();
}

TEST_F(Keyboard, EveryCaptionedButtonHasItsOwnAccessKey) {
    const std::function<std::unique_ptr<QDialog>()> make[] = {
        [&] { return std::make_unique<TFNew_Project>(st, nullptr); },
        [&] { return std::make_unique<TFOpenConf>(st, nullptr); },
        [&] { return std::make_unique<TFAbout>(st, nullptr, nullptr); },
        [&] { return std::make_unique<TFBootTCP>(st, services); },
        [&] { return std::make_unique<TFBootSer>(st, services); },
        [&] { return std::make_unique<TFParGen>(st); },
        [&] { return std::make_unique<TFReceive_NMEA2000_Frame>(st); },
        [&] { return std::make_unique<TFSoftOptions>(st, services); },
    };
    for (const auto& m : make) {
        std::unique_ptr<QDialog> dlg = m();
        const std::string name = dlg->objectName().toStdString();
        QSet<QString> keys;
        for (QPushButton* b : dlg->findChildren<QPushButton*>()) {
            if (b->text().isEmpty()) continue;
            const QKeySequence key = Access_Key(b);
            EXPECT_FALSE(key.isEmpty()) << name << " " << b->objectName().toStdString();
            EXPECT_FALSE(keys.contains(key.toString()))
                << name << " " << key.toString().toStdString();
            keys << key.toString();
            EXPECT_TRUE(b->toolTip().contains(key.toString(QKeySequence::NativeText))) << name;
        }
    }
}

TEST_F(Keyboard, AccessKeyPressesTheButtonAndCaptionsKeepTheirText) {
    // "OK" and "Cancel": Alt+O and Alt+C, the captions themselves unchanged.
    TFNew_Project create(st, nullptr);
    EXPECT_EQ(In<QPushButton>(&create, "Btn_OK")->text(), Text(kTxNewOk));
    EXPECT_EQ(Access_Key(In<QPushButton>(&create, "Btn_Cancel")), QKeySequence("Alt+C"));
    Open(create);
    Key(create, Qt::Key_C, Qt::AltModifier);
    EXPECT_FALSE(create.isVisible());
    EXPECT_EQ(create.result(), QDialog::Rejected);

    // Alt+O acts like a click on OK: an empty name is refused with its message.
    Open(create);
    Key(create, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(MessageBox::shown().size(), 1);
    EXPECT_TRUE(create.isVisible());
    create.reject();

    // A translated caption with '&' shows the '&' and takes no mnemonic from it; a second
    // button with the same first letter gets the next free letter of its caption.
    st.Texts[kTxNewOk] = "Save & close";
    st.Texts[kTxNewCancel] = "Stop";
    TFNew_Project translated(st, nullptr);
    auto* ok = In<QPushButton>(&translated, "Btn_OK");
    auto* cancel = In<QPushButton>(&translated, "Btn_Cancel");
    EXPECT_EQ(ok->text(), "Save && close");
    EXPECT_EQ(ok->shortcut(), QKeySequence());
    EXPECT_EQ(Access_Key(ok), QKeySequence("Alt+S"));
    EXPECT_EQ(Access_Key(cancel), QKeySequence("Alt+T"));
    translated.Set_Lang(); // again, as after a change of language: nothing doubles
    Assign_Access_Keys(&translated);
    EXPECT_EQ(ok->text(), "Save && close");
    EXPECT_EQ(Access_Key(ok), QKeySequence("Alt+S"));
}

} // namespace
} // namespace cf::ui::test
