// "Listen to the bus…" in the receive frame editor, offscreen: a virtualcan bus of the test's own
// fills the list while frames arrive, Stop, save the capture, tick and add rows; and a source that
// cannot be opened.

#include "ui/support/WindowTestSupport.h"

#include "core/buslog/BusTraffic.h"
#include "core/workspace/RCobDefFile.h"
#include "ui/buslog/BusListenDialog.h"
#include "ui/editors/ReceiveFrameDialog.h"

#include <QCanBus>
#include <QCanBusDevice>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>

namespace cf::ui::test {
namespace {

bool Wait_For(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 8000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

quint16 Free_Port() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

class BusListenTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        savedPicker_ = TFListen_Bus::Pick_Capture_File;
        TFListen_Bus::Pick_Capture_File = [this](QWidget*) {
            return QString::fromStdString(dir + "/capture.log");
        };
    }
    void TearDown() override {
        TFListen_Bus::Pick_Capture_File = savedPicker_;
        EditorFixture::TearDown();
    }
    template <class W> static W* Child(QWidget* d, const char* name) {
        auto* w = d->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

private:
    std::function<QString(QWidget*)> savedPicker_;
};

TEST_F(BusListenTest, FramesFillTheListAndTickedRowsAreAddedAfterStop) {
    ASSERT_FALSE(
        Write_RCobDef({cf::test::Entry("129025", "3", "N", "N", "1", "8", "Pos")}, st.RCobDefFile));
    TFReceive_NMEA2000_Frame editor(st);
    editor.show();
    QCoreApplication::processEvents();

    const QString iface = QStringLiteral("tcp://127.0.0.1:%1/can0").arg(Free_Port());
    std::unique_ptr<QCanBusDevice> sender(
        QCanBus::instance()->createDevice(QStringLiteral("virtualcan"), iface));
    ASSERT_TRUE(sender && sender->connectDevice());
    ASSERT_TRUE(Wait_For([&] { return sender->state() == QCanBusDevice::ConnectedState; }));

    bool answered = false;
    On_Modal([&](QDialog* d) {
        auto* listen = qobject_cast<TFListen_Bus*>(d);
        ASSERT_NE(listen, nullptr) << d->objectName().toStdString();
        answered = true;
        EXPECT_EQ(listen->windowTitle(), "Listen to the bus");
        Child<QComboBox>(d, "CB_Listen_Kind")->setCurrentIndex(0);
        auto* plugin = Child<QComboBox>(d, "CB_Listen_Plugin");
        ASSERT_GE(plugin->findText("virtualcan"), 0);
        plugin->setCurrentIndex(plugin->findText("virtualcan"));
        Child<QComboBox>(d, "CB_Listen_Interface")->setEditText(iface);
        Child<QPushButton>(d, "Btn_Listen_Start")->click();
        ASSERT_TRUE(Wait_For([&] { return listen->Status_Text().startsWith("Listening to"); }))
            << listen->Status_Text().toStdString();
        EXPECT_FALSE(Child<QPushButton>(d, "Btn_Listen_Start")->isEnabled());
        EXPECT_FALSE(Child<QPushButton>(d, "Btn_Listen_Save")->isEnabled());

        // The bus's server may take the listener in a moment after the listener sees itself
        // connected: 11-bit frames, which teach nothing, go first until one arrives.
        const QCanBusFrame probe(0x123, QByteArray("\x01", 1));
        ASSERT_TRUE(Wait_For([&] {
            sender->writeFrame(probe);
            return listen->Capture()->Lines() > 0;
        }));
        for (int round = 0; round < 3; ++round)
            for (const cf::test::TrafficFrame& f : cf::test::Boat_Round(round)) {
                QCanBusFrame q(f.id, QByteArray(reinterpret_cast<const char*>(f.data.data()),
                                                qsizetype(f.data.size())));
                ASSERT_TRUE(sender->writeFrame(q));
            }
        // The list fills in while listening.
        ASSERT_TRUE(Wait_For([&] { return listen->Proposals().size() == 3; }));
        ASSERT_TRUE(Wait_For(
            [&] { return listen->Capture()->Frames() == 3u * cf::test::kBoatRoundFrames; }));
        Child<QPushButton>(d, "Btn_Listen_Stop")->click();
        EXPECT_TRUE(listen->Status_Text().startsWith("Stopped after"))
            << listen->Status_Text().toStdString();
        EXPECT_TRUE(listen->Summary_Text().contains("87 frames of 29-bit identifiers"))
            << listen->Summary_Text().toStdString();

        Child<QPushButton>(d, "Btn_Listen_Save")->click();
        const BusLogRead back = Read_Bus_Log(dir + "/capture.log");
        EXPECT_EQ(back.summary.frames, 3u * cf::test::kBoatRoundFrames);
        const std::vector<LearnProposal> reread = Learn_Proposals(back.summary);
        ASSERT_EQ(reread.size(), listen->Proposals().size());
        for (std::size_t i = 0; i < reread.size(); ++i) {
            EXPECT_EQ(reread[i].seen.pgn, listen->Proposals()[i].seen.pgn);
            EXPECT_EQ(reread[i].row.NByte, listen->Proposals()[i].row.NByte);
        }

        for (std::size_t i = 0; i < listen->Proposals().size(); ++i) {
            const LearnProposal& p = listen->Proposals()[i];
            EXPECT_EQ(listen->Set_Ticked(i, true), p.inTableRow == 0) << p.seen.pgn;
        }
        ASSERT_TRUE(listen->Add_Button()->isEnabled());
        listen->Add_Button()->click();
    });
    Child<QPushButton>(&editor, "Btn_ListenBus")->click();
    ASSERT_TRUE(answered);

    EXPECT_EQ(editor.table().Used_Rows(), 3);
    EXPECT_EQ(editor.table().Row(1).Mnemonic, "Pos"); // left as it was
    std::set<std::string> added = {editor.table().Row(2).PGN, editor.table().Row(3).PGN};
    EXPECT_EQ(added, (std::set<std::string>{"126996", "129029"}));
    // The source is remembered for the next time.
    EXPECT_EQ(st.BusListen.kind, "can");
    EXPECT_EQ(st.BusListen.canPlugin, "virtualcan");
    EXPECT_EQ(st.BusListen.canInterface, iface.toStdString());
    // Nothing reached the bus from the listener.
    EXPECT_EQ(sender->framesAvailable(), 0);
    sender->disconnectDevice();
}

TEST_F(BusListenTest, SourceThatCannotBeOpenedIsReportedAndNothingChanges) {
    ReceiveTable table;
    TFListen_Bus listen(table, st);
    listen.show();
    Child<QComboBox>(&listen, "CB_Listen_Kind")->setCurrentIndex(1);
    Child<QLineEdit>(&listen, "E_Listen_TcpHost")->setText("127.0.0.1");
    const std::string port = std::to_string(Free_Port());
    Child<QLineEdit>(&listen, "E_Listen_TcpPort")->setText(QString::fromStdString(port));
    Child<QPushButton>(&listen, "Btn_Listen_Start")->click();
    ASSERT_TRUE(Wait_For([&] { return !MessageBox::shown().isEmpty(); }));
    EXPECT_TRUE(MessageBox::lastShown().startsWith(
        QString::fromStdString("tcp:127.0.0.1:" + port + " cannot be opened: ")))
        << MessageBox::lastShown().toStdString();
    EXPECT_FALSE(listen.Listening());
    EXPECT_TRUE(Child<QPushButton>(&listen, "Btn_Listen_Start")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(&listen, "Btn_Listen_Save")->isEnabled());

    // A port that is no number is refused before anything is opened.
    MessageBox::clear();
    Child<QLineEdit>(&listen, "E_Listen_TcpPort")->setText("gateway");
    Child<QPushButton>(&listen, "Btn_Listen_Start")->click();
    EXPECT_TRUE(MessageBox::lastShown().startsWith("The source is not complete: "))
        << MessageBox::lastShown().toStdString();
    EXPECT_EQ(table.Used_Rows(), 0);
}

} // namespace
} // namespace cf::ui::test
