// The editors' OK writes under the configuration's lock: while another program holds it, OK
// reports the configuration busy, writes nothing and leaves the dialog open with its values; a
// writer that ends while OK waits for the lock is asked about before it is written over.

#include "support/ui/EditorTestSupport.h"

#include "core/fs/ConfigLock.h"
#include "support/LockedWriter.h"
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
        Find_Child<QPushButton>(&dlg, "Btn_OK")->click();
        ASSERT_EQ(MessageBox::shown().size(), 1);
        EXPECT_TRUE(MessageBox::lastShown().contains("the configuration is busy"))
            << MessageBox::lastShown().toStdString();
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(Contents(file), "old");

        // Free again: the same OK writes.
        held.Release();
        MessageBox::clear();
        Find_Child<QPushButton>(&dlg, "Btn_OK")->click();
        EXPECT_TRUE(MessageBox::shown().isEmpty()) << MessageBox::lastShown().toStdString();
        EXPECT_NE(Contents(file), "old");
    }

    // Another writer holds the lock when OK is pressed and writes the file before it lets go:
    // OK compares the file under its own hold of the lock, so it asks; No keeps the other
    // writer's file, Yes (asked again) writes over it.
    template <class D> void OkWhileAWriterEnds(D& dlg, const std::string& file) {
        Write(file, "old");
        dlg.show();
        QCoreApplication::processEvents();
        MessageBox::clear();
        const pid_t writer = cf::test::Start_Locked_Writer(dir, file, "theirs", 300);
        ASSERT_GT(writer, 0);
        MessageBox::queueAnswer(false);
        Find_Child<QPushButton>(&dlg, "Btn_OK")->click();
        EXPECT_TRUE(cf::test::Wait_Locked_Writer(writer));
        ASSERT_EQ(MessageBox::shown().size(), 1);
        EXPECT_TRUE(MessageBox::lastShown().contains("was changed on disk"))
            << MessageBox::lastShown().toStdString();
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(Contents(file), "theirs");

        MessageBox::clear();
        MessageBox::queueAnswer(true);
        Find_Child<QPushButton>(&dlg, "Btn_OK")->click();
        EXPECT_EQ(MessageBox::shown().size(), 1);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_NE(Contents(file), "theirs");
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

TEST_F(ConfigurationLockTest, CommunicationSettingsOkAfterAWriterEnds) {
    TFParGen dlg(st);
    OkWhileAWriterEnds(dlg, st.ParGenFile);
}

TEST_F(ConfigurationLockTest, ReceiveTableOkAfterAWriterEnds) {
    TFReceive_NMEA2000_Frame dlg(st);
    OkWhileAWriterEnds(dlg, st.RCobDefFile);
}

} // namespace
} // namespace cf::ui::test
