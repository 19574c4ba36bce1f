// The devices beside the PGN list of the import (and so of the listen dialog): each device with
// its maker, model and serial, and one click that ticks every PGN of one device.

#include "support/ui/EditorTestSupport.h"
#include "ui/buslog/BusLogImportDialog.h"

#include <QTableWidget>

namespace cf::ui::test {
namespace {

const std::string kAfter = std::string(CF_TEST_DATA) + "/devices/boat-after.candump";
const std::string kNoClaims = std::string(CF_TEST_DATA) + "/buslog/boat.candump";

class BusLogDevices : public EditorFixture {};

TEST_F(BusLogDevices, ListsTheDevicesAndTicksThePgnsOfOne) {
    ReceiveTable table;
    TFImport_Bus_Log import(table, st);
    ASSERT_TRUE(import.Load(QString::fromStdString(kAfter)));
    QTableWidget* list = import.Devices_List();
    ASSERT_EQ(list->rowCount(), 3);
    auto cell = [&](int r, int c) { return list->item(r, c)->text(); };
    EXPECT_EQ(cell(0, 0), "11");
    EXPECT_EQ(cell(0, 1), "Maretron");
    EXPECT_EQ(cell(0, 2), "GPS200");
    EXPECT_EQ(cell(0, 3), "100100");
    EXPECT_EQ(cell(0, 5), "60928 126996 129025 129029");
    EXPECT_EQ(cell(2, 0), "35");
    EXPECT_EQ(cell(2, 2), "DST200");

    EXPECT_EQ(import.Tick_Device(0), 2); // 129025 and 129029, not the network management
    for (std::size_t i = 0; i < import.Proposals().size(); ++i) {
        const BusPgnSeen& s = import.Proposals()[i].seen;
        if (import.Is_Ticked(i)) EXPECT_EQ(s.source, 11) << s.pgn;
    }
    EXPECT_EQ(import.Tick_Device(0), 0); // nothing new to tick
    EXPECT_EQ(import.Tick_Device(7), 0);
}

TEST_F(BusLogDevices, ALogWithoutClaimsListsTheAddressesThatSent) {
    ReceiveTable table;
    TFImport_Bus_Log import(table, st);
    ASSERT_TRUE(import.Load(QString::fromStdString(kNoClaims)));
    QTableWidget* list = import.Devices_List();
    ASSERT_GT(list->rowCount(), 0);
    for (int r = 0; r < list->rowCount(); ++r)
        EXPECT_TRUE(list->item(r, 1)->text().isEmpty()); // no NAME, no maker
}

} // namespace
} // namespace cf::ui::test
