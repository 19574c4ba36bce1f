// The editors' OK writes under the configuration's lock: while another program holds it, OK
// reports the configuration busy, writes nothing and leaves the dialog open with its values.

#include "ui/support/EditorTestSupport.h"

#include "core/workspace/ConfigLock.h"
#include "ui/editors/ParGenDialog.h"
#include "ui/editors/ReceiveFrameDialog.h"

#include <QPushButton>

namespace cf::ui::test {
namespace {

class ConfigurationLockTest : public EditorFixture {
protected:
    template <class D> void OkWhileLocked(D& dlg, const std::string& file) {
        Write(file, "old");
        dlg.show();
        QCoreApplication::processEvents();
        MessageBox::clear();
        ConfigurationLock held;
        ASSERT_FALSE(held.Acquire(dir));
        dlg.template findChild<QPushButton*>("Btn_OK")->click();
        ASSERT_EQ(MessageBox::shown().size(), 1);
        EXPECT_TRUE(MessageBox::lastShown().contains("the configuration is busy"))
            << MessageBox::lastShown().toStdString();
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(Contents(file), "old");

        // Free again: the same OK writes.
        held.Release();
        MessageBox::clear();
        dlg.template findChild<QPushButton*>("Btn_OK")->click();
        EXPECT_TRUE(MessageBox::shown().isEmpty()) << MessageBox::lastShown().toStdString();
        EXPECT_NE(Contents(file), "old");
    }
};

TEST_F(ConfigurationLockTest, CommunicationSettingsOk) {
    TFParGen dlg(st);
    OkWhileLocked(dlg, st.ParGenFile);
}

TEST_F(ConfigurationLockTest, ReceiveTableOk) {
    TFReceive_NMEA2000_Frame dlg(st);
    OkWhileLocked(dlg, st.RCobDefFile);
}

} // namespace
} // namespace cf::ui::test
