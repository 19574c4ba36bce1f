/*
 * Checks the devices remembered for receive rows: written to Devices.xml and read back, read from
 * missing and malformed files, and filled from a bus scan. An entry is found by PGN and source
 * address, and carries the device's NAME with its maker and model. Reading and writing return
 * something that tests true on failure.
 */
#include "core/devices/RowDevices.h"
#include "core/fs/FileReader.h"
#include "support/N2kLines.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace cf {
namespace {

TEST(RowDevices, WrittenAndReadBackWithTheirTexts) {
    test::TempDir tmp;
    const std::string path = tmp.path() + "/Devices.xml";
    RowDevices d;
    d.Set({129025, 35, 0xC078820010E3B99FULL, "Airmar", "DST200 \"B&<\""});
    // 0x1F805 is 129029. The lookup below spells both numbers as text and still matches, since
    // keys compare as numbers. With both texts empty, Label falls back to the NAME in 16 hex
    // digits.
    d.Set({0x1F805, 3, 1, "", ""});
    ASSERT_FALSE(Write_Row_Devices(path, d));
    std::string bytes;
    Read_File(path, bytes);
    EXPECT_EQ(bytes.rfind("<Devices><Row PGN=\"129025\" ID_DEV=\"35\" NAME=\"C078820010E3B99F\" "
                          "Maker=\"Airmar\" Model=\"DST200 &quot;B&amp;&lt;&quot;\"/>",
                          0),
              0u)
        << bytes;
    RowDevices back;
    ASSERT_FALSE(Read_Row_Devices(path, back));
    EXPECT_EQ(back, d);
    // A row in another notation finds its device.
    ReceiveEntry e;
    e.PGN = "0x1F805";
    e.ID_DEV = "3";
    ASSERT_TRUE(back.Find(e));
    EXPECT_EQ(back.Find(e)->Label(), "0000000000000001");
}

TEST(RowDevices, AMissingFileIsNoDevicesAndABadOneAnError) {
    test::TempDir tmp;
    RowDevices d;
    // Set beforehand so that Empty proves the read clears old entries.
    d.Set({1, 2, 3, "", ""});
    EXPECT_FALSE(Read_Row_Devices(tmp.path() + "/Devices.xml", d));
    EXPECT_TRUE(d.Empty());
    // In turn: no NAME, an address that does not fit in one byte, and a tag cut short.
    for (const char* bad : {"<Devices><Row PGN=\"1\" ID_DEV=\"2\"/></Devices>",
                            "<Devices><Row PGN=\"1\" ID_DEV=\"300\" NAME=\"0000000000000001\"/>"
                            "</Devices>",
                            "<Devices><Row"}) {
        std::ofstream(tmp.path() + "/Devices.xml") << bad;
        EXPECT_TRUE(Read_Row_Devices(tmp.path() + "/Devices.xml", d)) << bad;
    }
}

TEST(RowDevices, RememberedFromTheHolderOfEachRowsAddressAndKeptOnlyForRows) {
    BusDeviceScan scan;
    std::istringstream in(test::Dst200_Lines(0, 35) + test::Frame_Line(1, 129025, 7, {1, 2}));
    for (std::string line; std::getline(in, line);)
        scan.Add_Line(line);
    ReceiveTable table;
    table.Set_Row(1, {"128267", "35", "N", "N", "1", "8", "N", "N", "1000", ""});
    table.Set_Row(2, {"129025", "7", "N", "N", "1", "8", "N", "N", "1000", ""});
    RowDevices d;
    d.Remember(table, {1, 2}, scan);
    ASSERT_EQ(d.Entries().size(), 1u); // address 7 never claimed
    EXPECT_EQ(d.Entries()[0], (RowDevice{128267, 35, test::kDst200Name, "Airmar", "DST200"}));
    // No row of the table has PGN 99 at address 1, so Keep_Only brings two entries back to one.
    d.Set({99, 1, 5, "", ""});
    d.Keep_Only(table);
    EXPECT_EQ(d.Entries().size(), 1u);
}

} // namespace
} // namespace cf
