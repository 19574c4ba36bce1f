// "Listen to the bus…" in the receive frame editor, offscreen: a virtualcan bus of the test's own
// fills the list while frames arrive, Stop, save the capture, tick and add rows; and a source that
// cannot be opened.

#include "support/ui/WindowTestSupport.h"

#include "core/workspace/ParGenFile.h"
#include "core/workspace/RCobDefFile.h"
#include "core/workspace/SettingsFile.h"
#include "support/BusTraffic.h"
#include "support/VirtualCan.h"
#include "ui/buslog/BusListenDialog.h"
#include "ui/editors/ReceiveFrameDialog.h"
#include "ui/shared/FileDialogs.h"

#include <QCanBus>
#include <QCanBusDevice>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QTcpServer>
#include <QTest>

namespace cf::ui::test {
namespace {

using cf::test::Free_Port;
using cf::test::Wait_For;

class BusListenTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        savedPicker_ = TFListen_Bus::Pick_Capture_File;
        // The first answer names a folder that does not exist, the next one the test's folder.
        TFListen_Bus::Pick_Capture_File = [this](QWidget*, const QString& start) {
            offered << start;
            return QString::fromStdString(offered.size() == 1 ? dir + "/missing/capture.log"
                                                              : dir + "/capture.log");
        };
    }
    void TearDown() override {
        TFListen_Bus::Pick_Capture_File = savedPicker_;
        EditorFixture::TearDown();
    }
    template <class W> static W* Child(QWidget* d, const char* name) {
        return Find_Child<W>(d, name);
    }

    QStringList offered; // what each save dialog started with

private:
    std::function<QString(QWidget*, const QString&)> savedPicker_;
};

TEST_F(BusListenTest, FramesFillTheListAndTickedRowsAreAddedAfterStop) {
    ASSERT_FALSE(
        Write_RCobDef({cf::test::Entry("129025", "3", "N", "N", "1", "8", "Pos")}, st.RCobDefFile));
    TFReceive_NMEA2000_Frame editor(st);
    editor.show();
    QCoreApplication::processEvents();
    auto* grid = Child<QTableView>(&editor, "sga");
    grid->setCurrentIndex(grid->model()->index(0, kColPGN));
    // The latitude the editor's field panel shows for the position row, empty when none.
    auto latitude = [&editor] {
        auto* t = Child<QTableWidget>(&editor, "TW_Fields");
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, 0)->text() == "Latitude")
                return t->item(r, t->columnCount() - 1)->text();
        return QString();
    };
    ASSERT_EQ(latitude(), "");

    const QString iface = cf::test::Own_Virtual_Can();
    const std::unique_ptr<QCanBusDevice> sender = cf::test::Connect_Virtual_Can(iface);
    ASSERT_NE(sender, nullptr);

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
            for (const cf::test::TrafficFrame& f : cf::test::Boat_Round(round))
                ASSERT_TRUE(sender->writeFrame(cf::test::Can_Frame(f)));
        // The list fills in while listening.
        ASSERT_TRUE(Wait_For([&] { return listen->Proposals().size() == 3; }));
        ASSERT_TRUE(Wait_For(
            [&] { return listen->Capture()->Frames() == 3u * cf::test::kBoatRoundFrames; }));
        // Readable while it runs: every column as wide as its texts (up to the list's bound),
        // and no column narrower at the next refresh.
        auto* view = Child<QTableView>(d, "TV_BusLog");
        const QAbstractItemView* hints = view; // where the column hint is public
        ASSERT_TRUE(Wait_For([&] {
            return view->columnWidth(TFImport_Bus_Log::kColRate) >=
                   hints->sizeHintForColumn(TFImport_Bus_Log::kColRate);
        }));
        std::vector<int> widths;
        for (int c = 0; c < TFImport_Bus_Log::kColumnCount - 1; ++c) {
            EXPECT_GE(view->columnWidth(c), std::min(280, hints->sizeHintForColumn(c))) << c;
            widths.push_back(view->columnWidth(c));
        }
        QTest::qWait(2 * TFListen_Bus::kRefreshMs);
        for (int c = 0; c < TFImport_Bus_Log::kColumnCount - 1; ++c)
            EXPECT_GE(view->columnWidth(c), widths[std::size_t(c)]) << c;
        // The editor behind shows the position's values while listening goes on.
        EXPECT_TRUE(Wait_For([&] { return latitude().endsWith(" deg"); }))
            << latitude().toStdString();
        // The dialog shows the selected row's latest values below its list, refreshed with it,
        // and the row stays selected from refresh to refresh.
        const auto& all = listen->Proposals();
        const auto position = std::find_if(all.begin(), all.end(), [](const LearnProposal& p) {
            return p.seen.pgn == 129025 && p.seen.source == 3;
        });
        ASSERT_NE(position, all.end());
        view->setCurrentIndex(view->model()->index(int(position - all.begin()), 1));
        auto valueOf = [&](const QString& field) {
            for (const QString& line : listen->Values_Shown())
                if (line.startsWith(field + ": ")) return line.mid(field.size() + 2);
            return QString();
        };
        EXPECT_TRUE(Wait_For([&] { return valueOf("Latitude").endsWith(" deg"); }))
            << listen->Values_Shown().join("; ").toStdString();
        QTest::qWait(2 * TFListen_Bus::kRefreshMs);
        const int row = view->currentIndex().row();
        ASSERT_GE(row, 0);
        EXPECT_EQ(listen->Proposals()[std::size_t(row)].seen.pgn, 129025u);
        EXPECT_TRUE(valueOf("Longitude").endsWith(" deg"));
        EXPECT_TRUE(listen->Listening());
        Child<QPushButton>(d, "Btn_Listen_Stop")->click();
        EXPECT_TRUE(listen->Status_Text().startsWith("Stopped after"))
            << listen->Status_Text().toStdString();
        EXPECT_TRUE(listen->Summary_Text().contains("87 frames of 29-bit identifiers"))
            << listen->Summary_Text().toStdString();

        // Saving starts in the configuration's folder; a file that cannot be written is
        // reported and the choice is offered again where it was.
        Child<QPushButton>(d, "Btn_Listen_Save")->click();
        ASSERT_EQ(offered.size(), 2);
        EXPECT_EQ(offered[0], QString::fromStdString(dir + "/bus capture.log")); // no name here
        EXPECT_EQ(offered[1], QString::fromStdString(dir + "/missing/capture.log"));
        EXPECT_EQ(MessageBox::shown().size(), 1);
        EXPECT_TRUE(listen->isVisible());
        EXPECT_TRUE(listen->Status_Text().contains("capture.log"))
            << listen->Status_Text().toStdString();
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

TEST_F(BusListenTest, SavingStartsInTheConfigurationsFolderOrTheDocuments) {
    EXPECT_EQ(Save_Start_Folder(st), QString::fromStdString(dir));
    st.ProjectDir.clear();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_EQ(Save_Start_Folder(st), documents.isEmpty() ? QDir::homePath() : documents);
}

// The configuration's converter is filled in; the host used last for listening is one click away.
TEST_F(BusListenTest, HostIsTheConvertersWithTheLastOneOfferedSecond) {
    ParGenSettings s;
    s.IP = {"10", "0", "0", "7"};
    ASSERT_FALSE(Write_ParGen(s, st.ParGenFile));
    st.BusListen.tcpHost = "gateway.local";
    ReceiveTable table;
    TFListen_Bus listen(table, st);
    listen.show();
    Child<QComboBox>(&listen, "CB_Listen_Kind")->setCurrentIndex(1);
    auto* host = Child<QLineEdit>(&listen, "E_Listen_TcpHost");
    auto* last = Child<QPushButton>(&listen, "Btn_LastAddress");
    EXPECT_EQ(host->text(), "10.0.0.7");
    ASSERT_TRUE(last->isVisible());
    last->click();
    EXPECT_EQ(host->text(), "gateway.local");

    // Never listened and no address used: the settings' default address is not offered.
    st.BusListen = {};
    st.LastIpAddress = kDefaultIpAddress;
    st.LastIpAddressUsed = false;
    TFListen_Bus fresh(table, st);
    fresh.show();
    Child<QComboBox>(&fresh, "CB_Listen_Kind")->setCurrentIndex(1);
    EXPECT_FALSE(Child<QPushButton>(&fresh, "Btn_LastAddress")->isVisible());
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
