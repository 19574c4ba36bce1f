// cf40718 devices, learn --into remembering the devices, and check --log with --fix: the way a
// new user goes from a log recorded on the boat to a table mended after the GPS came back at
// another address.

#include "core/devices/RowDevices.h"
#include "core/editors/ReceiveTable.h"
#include "core/fs/FileReader.h"
#include "support/GatewayStandIn.h"
#include "support/cli/CliFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>

namespace cf {
namespace {

using json = nlohmann::ordered_json;
using test::CliRun;

// Runs the commands on two recorded logs, between which the GPS moves from address 10 to 11, and
// reads back the files they write. RCobDef.xml holds the receive rows, and Devices.xml beside it
// remembers which device stood behind a PGN and source address. Tests of moved rows therefore
// learn the earlier log first and then check against the later one: the remembered device is found
// at its new address, and --fix rewrites the rows and the memory together. The runs share no state
// but the files in conf, so the order of the commands within a test matters.
const std::string kData = std::string(CF_TEST_DATA) + "/devices/";
const std::string kBefore = kData + "boat-before.candump"; // GPS at 10, DST200 at 35, PB200 at 20
const std::string kAfter = kData + "boat-after.candump";   // GPS at 11, a Simrad WS310 at 20

class CliDevices : public test::CliFolder {
protected:
    ReceiveTable Table() {
        ReceiveTable t;
        // Load returns its problems as a collection, empty when all went well. EXPECT is used
        // because a gtest ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(t.Load(conf + "/RCobDef.xml").empty());
        return t;
    }
    RowDevices Devices() {
        RowDevices d;
        EXPECT_FALSE(Read_Row_Devices(conf + "/Devices.xml", d));
        return d;
    }
};

TEST_F(CliDevices, JsonListsEveryDeviceWithItsFieldsInOrderAndNullForWhatWasNotSeen) {
    const std::string log = dir + "/log.candump";
    // The log gets a line appended, so the test works on a copy and leaves the shared data as it
    // is.
    std::filesystem::copy_file(kAfter, log);
    // The identifier 19F80107 carries PGN 1F801 hex, which is 129025, and source address 07. This
    // source sends no address claim, so its name must come out as null.
    std::ofstream(log, std::ios::app) << "(1767500020.000000) can0 19F80107#0102030405060708\n";
    CliRun r = Cf({"devices", log, "--format", "json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const json j = json::parse(r.out);
    ASSERT_EQ(j["devices"].size(), 4u);
    // The frame of address 7 is the last in the log, yet its device comes first in the list: the
    // order is not that of appearance.
    const json& unclaimed = j["devices"][0];
    EXPECT_EQ(unclaimed["address"], 7);
    EXPECT_TRUE(unclaimed["name"].is_null());
    EXPECT_TRUE(unclaimed["model_id"].is_null());
    EXPECT_EQ(unclaimed["pgns"], json::array({129025}));
    const json& dst = j["devices"][3];
    // ordered_json keeps the keys as they stand in the text; the plain json type would sort them
    // and hide a changed order.
    std::vector<std::string> keys;
    for (auto it = dst.begin(); it != dst.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"address",
                                              "name",
                                              "unique_number",
                                              "manufacturer_code",
                                              "manufacturer",
                                              "device_instance",
                                              "device_function",
                                              "device_class",
                                              "system_instance",
                                              "industry_group",
                                              "product_code",
                                              "model_id",
                                              "software_version",
                                              "model_version",
                                              "serial_code",
                                              "nmea2000_version",
                                              "certification_level",
                                              "load_equivalency",
                                              "installation1",
                                              "installation2",
                                              "pgns",
                                              "first_seen",
                                              "last_seen",
                                              "moved_from"}));
    // The fields below are parts of this 64-bit NAME. The low 32 bits are 10E3B99F: their low 21
    // bits, 3B99F, give the unique number 244127, and the 11 bits above give manufacturer code
    // 135, Airmar. In the top byte C0 the three bits below the highest are 100, industry group 4,
    // Marine. The next byte 78, shifted right by one, is device class 60, Navigation.
    EXPECT_EQ(dst["name"], "C078820010E3B99F");
    EXPECT_EQ(dst["unique_number"], 244127);
    EXPECT_EQ(dst["manufacturer"], "Airmar");
    EXPECT_EQ(dst["device_class"], "Navigation");
    EXPECT_EQ(dst["industry_group"], "Marine");
    EXPECT_EQ(dst["model_id"], "DST200");
    EXPECT_EQ(dst["serial_code"], "2482191");
    EXPECT_EQ(dst["nmea2000_version"], 1.3);
    EXPECT_EQ(dst["certification_level"], "Level B");
    EXPECT_TRUE(dst["installation1"].is_null());
    // The time is a small offset, not the absolute stamp that a frame line carries.
    EXPECT_EQ(dst["first_seen"], 0.02);
    EXPECT_EQ(dst["pgns"], json::array({60928, 126996, 128259, 128267, 128275}));
}

TEST_F(CliDevices, TextNamesMakerAndModelAndALiveSourceIsListenedTo) {
    std::string lines;
    ASSERT_FALSE(Read_File(kAfter, lines));
    test::GatewayStandIn gateway(lines, false);
    // A live source has no end of its own, so --seconds bounds the run.
    CliRun r = Cf({"devices", gateway.Source(), "--seconds", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("3 devices"), std::string::npos) << r.out;
    // The leading newline ties 11 to the start of a line, so it is matched as the address and not
    // as the tail of another number.
    EXPECT_NE(r.out.find("\n11  Maretron GPS200  NAME C0789100112003E9\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("serial 2482191"), std::string::npos);
    // Listing devices must stay passive: the gateway gets nothing from the command.
    EXPECT_EQ(gateway.Received(), 0u);
}

TEST_F(CliDevices, ListenIntoRemembersTheDeviceOfEachRowAdded) {
    std::string lines;
    ASSERT_FALSE(Read_File(kAfter, lines));
    test::GatewayStandIn gateway(lines, false);
    CliRun r = Cf({"listen", gateway.Source(), "--seconds", "2", "--into", conf});
    ASSERT_EQ(r.status, 0) << r.err;
    const RowDevices d = Devices();
    // Find takes the PGN and the source address. Its result can be empty, so it is asserted before
    // the label is read through it.
    ASSERT_TRUE(d.Find(129029, 11)) << r.out;
    EXPECT_EQ(d.Find(129029, 11)->Label(), "Maretron GPS200");
    EXPECT_EQ(d.Find(130310, 20)->Label(), "Simrad WS310");
}

TEST_F(CliDevices, UsageAndFileErrors) {
    EXPECT_EQ(Cf({"devices"}).status, 2);
    EXPECT_EQ(Cf({"devices", kAfter, "--format", "xml"}).status, 2);
    // --seconds belongs to a live source; with a log file it is a usage error.
    EXPECT_EQ(Cf({"devices", kAfter, "--seconds", "3"}).status, 2);
    EXPECT_EQ(Cf({"devices", dir + "/none.log"}).status, 1);
    // The file can be read but holds no frame. That ends with status 1 and a message on standard
    // output, not with an empty list and success.
    std::ofstream(dir + "/empty.log") << "not a frame\n";
    CliRun r = Cf({"devices", dir + "/empty.log"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("no device"), std::string::npos) << r.out;
    // --fix needs a log to compare with, so without --log it is refused as a usage error.
    EXPECT_EQ(Cf({"check", conf, "--fix"}).status, 2);
    EXPECT_EQ(Cf({"check", conf, "--log", kAfter, "--format", "yaml"}).status, 2);
    // With --log, status 1 reports findings about the rows. A log that cannot be opened gives 2,
    // so that a script does not take it for a finding; the devices command above gives 1 for the
    // same missing file.
    EXPECT_EQ(Cf({"check", conf, "--log", dir + "/none.log"}).status, 2);
}

TEST_F(CliDevices, LearnedRowsKeepTheirDeviceAndFixMendsExactlyTheMovedRows) {
    ASSERT_EQ(Cf({"learn", kBefore, "--into", conf}).status, 0);
    const RowDevices learned = Devices();
    ASSERT_EQ(learned.Entries().size(), 6u);
    const RowDevice* gps = learned.Find(129025, 10);
    ASSERT_TRUE(gps);
    EXPECT_EQ(gps->Label(), "Maretron GPS200");
    // Sets the time-out to 2 s, so that the 5 s pause of the depth messages in the later log
    // exceeds it.
    std::ofstream(conf + "/ParGen.xml") << "<GeneralParameter><TimeOut_Data>2</TimeOut_Data>"
                                           "</GeneralParameter>";
    // Cancel Data on the depth row, whose messages stop for 5 s in the later log.
    ReceiveTable t = Table();
    // Rows count from 1, so 0 can stand for a depth row that was not found.
    int depth = 0;
    for (int r = 1; r <= t.Used_Rows(); ++r)
        if (t.Row(r).PGN == "128267") depth = r;
    ASSERT_GT(depth, 0);
    t.Set_Cell(depth, 7, "Y");
    ASSERT_FALSE(t.Save(conf + "/RCobDef.xml"));

    CliRun r = Cf({"check", conf, "--log", kAfter, "--format", "json"});
    ASSERT_EQ(r.status, 1) << r.err;
    json j = json::parse(r.out);
    // The report gives the folder's name, not its full path.
    EXPECT_EQ(j["configuration"], "conf");
    std::vector<std::string> moved;
    for (const json& row : j["rows"])
        for (const json& f : row["findings"])
            if (f["kind"] == "moved") {
                // The finding carries the new address and the NAME, which is what identifies the
                // GPS after its address has changed.
                EXPECT_EQ(f["to"], 11);
                EXPECT_EQ(f["name"], "C0789100112003E9");
                moved.push_back(row["pgn"].dump());
            } else if (f["kind"] == "gap") {
                EXPECT_EQ(row["pgn"], 128267);
                // The limit comes from ParGen.xml written above, the interval from the log.
                EXPECT_EQ(f["timeout_s"], 2.0);
                EXPECT_GT(f["interval_s"].get<double>(), 2.0);
            }
    // The two GPS rows come in table order; they are rows 1 and 5 in the fix below.
    EXPECT_EQ(moved, (std::vector<std::string>{"129029", "129025"}));

    // Taken before the fix, since the command rewrites the table in place.
    const ReceiveTable before = Table();
    r = Cf({"check", conf, "--log", kAfter, "--fix"});
    EXPECT_EQ(r.status, 1) << r.err; // the gap and the wind sensor remain
    EXPECT_NE(r.out.find("fixed row 1: source 10 changed to 11\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("fixed row 5: source 10 changed to 11\n"), std::string::npos);
    // A row that was mended is reported as fixed and no longer as moved.
    EXPECT_EQ(r.out.find("moved:"), std::string::npos);
    // Address 20 now belongs to a different device, so there is no new address to write and --fix
    // leaves the row alone.
    EXPECT_NE(r.out.find("other device: row 6: address 20 is now held by Simrad WS310"),
              std::string::npos);
    const ReceiveTable after = Table();
    ASSERT_EQ(after.Used_Rows(), before.Used_Rows());
    int changed = 0;
    for (int row = 1; row <= before.Used_Rows(); ++row) {
        // The expected row is the old one with source 10 turned into 11. Comparing whole rows
        // shows that no other cell changed, such as the Cancel Data set above.
        ReceiveEntry want = before.Row(row);
        if (want.ID_DEV == "10") {
            want.ID_DEV = "11";
            ++changed;
        }
        EXPECT_EQ(after.Row(row), want) << "row " << row;
    }
    // Without this count the loop would also pass on a table that has no row at address 10.
    EXPECT_EQ(changed, 2);
    // The remembered device has to move with its row. Were it left under address 10, the next
    // check would find no device for the row at 11.
    EXPECT_TRUE(Devices().Find(129025, 11));
    EXPECT_FALSE(Devices().Find(129025, 10));
    // A second fix has nothing left to mend.
    r = Cf({"check", conf, "--log", kAfter, "--fix"});
    EXPECT_EQ(r.out.find("fixed row"), std::string::npos) << r.out;
}

TEST_F(CliDevices, AConfigurationWithoutDevicesFileIsAuditedWithoutDeviceFindings) {
    ASSERT_EQ(Cf({"learn", kBefore, "--into", conf}).status, 0);
    std::filesystem::remove(conf + "/Devices.xml");
    // Checked against the log it was learned from, the table has no finding even without
    // remembered devices.
    CliRun r = Cf({"check", conf, "--log", kBefore});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("every row fits the log"), std::string::npos) << r.out;
    // Nothing now tells whose rows stood at address 10, so they are reported as not seen rather
    // than moved, and --fix has nothing to change.
    r = Cf({"check", conf, "--log", kAfter, "--fix"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.find("fixed row"), std::string::npos);
    EXPECT_NE(r.out.find("not seen: row 1:"), std::string::npos) << r.out;
    // A run that mends nothing must not create the file either.
    EXPECT_FALSE(std::filesystem::exists(conf + "/Devices.xml"));
}

TEST_F(CliDevices, FixBesideAConcurrentLearnLosesNeitherTheFixNorTheLearnedRows) {
    // A log of one more device, learned while the fix runs.
    const std::string extra = dir + "/extra.candump";
    {
        std::ofstream out(extra);
        // Writes five frames with stamps 1767500100 to 1767500104. The identifier 09F11242 is PGN
        // 1F112 hex, 127250, from source 42 hex, 66: a pair that calls for one new row.
        for (int k = 0; k < 5; ++k)
            out << "(1767500" << 100 + k << ".000000) can0 09F11242#0102030405060708\n";
    }
    // Run_Cli catches the outputs under fixed file names in its scratch folder, so two runs at
    // once need a folder each.
    std::filesystem::create_directory(dir + "/a");
    std::filesystem::create_directory(dir + "/b");
    // The two runs can interleave differently each time, so the race is tried three times, each on
    // a freshly learned table.
    for (int round = 0; round < 3; ++round) {
        std::filesystem::remove_all(conf);
        std::filesystem::create_directory(conf);
        ASSERT_EQ(Cf({"learn", kBefore, "--into", conf}).status, 0);
        const int rows = Table().Used_Rows();
        CliRun fix, learn;
        std::thread a([&] {
            fix = test::Run_Cli({"check", conf, "--log", kAfter, "--fix"}, dir + "/a");
        });
        std::thread b([&] { learn = test::Run_Cli({"learn", extra, "--into", conf}, dir + "/b"); });
        // Both threads write their results through references, so neither result may be read
        // before the joins.
        a.join();
        b.join();
        EXPECT_EQ(learn.status, 0) << learn.err;
        EXPECT_NE(fix.out.find("fixed row 5"), std::string::npos) << fix.out << fix.err;
        const ReceiveTable t = Table();
        // A run that wrote back a table read before the other's change would lose that change: the
        // count shows whether the learned row survived, the addresses below whether the fix did.
        ASSERT_EQ(t.Used_Rows(), rows + 1);
        int at10 = 0, at11 = 0;
        for (int r = 1; r <= t.Used_Rows(); ++r) {
            // Each comparison adds 0 or 1.
            at10 += t.Row(r).ID_DEV == "10";
            at11 += t.Row(r).ID_DEV == "11";
        }
        EXPECT_EQ(at10, 0);
        EXPECT_EQ(at11, 2);
    }
}

TEST_F(CliDevices, TheDevicesTravelWithTheHistorysEntryAndComeBackWithRestore) {
    ASSERT_EQ(Cf({"learn", kBefore, "--into", conf}).status, 0);
    std::string devices;
    ASSERT_FALSE(Read_File(conf + "/Devices.xml", devices));
    ASSERT_EQ(Cf({"build-images", conf}).status, 0);
    std::string entry;
    // The history folder also holds plain files such as its index. One build has run, so the one
    // subfolder is its entry.
    for (const auto& e : std::filesystem::directory_iterator(conf + "/history"))
        if (e.is_directory()) entry = e.path().string();
    ASSERT_FALSE(entry.empty());
    std::string kept;
    ASSERT_FALSE(Read_File(entry + "/Devices.xml", kept));
    // The copy must match byte for byte, as must the restored file below.
    EXPECT_EQ(kept, devices);
    CliRun r = Cf({"restore", entry, "--into", dir + "/back"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("RCobDef.xml, Devices.xml"), std::string::npos) << r.out;
    std::string back;
    ASSERT_FALSE(Read_File(dir + "/back/Devices.xml", back));
    EXPECT_EQ(back, devices);
    // The rows restored from the images find their devices again.
    CliRun check = Cf({"check", dir + "/back", "--log", kAfter, "--format", "json"});
    // A moved finding needs a row and a remembered device that agree on PGN and address, so it
    // proves that the two restored files still fit together.
    EXPECT_NE(check.out.find("\"kind\": \"moved\""), std::string::npos) << check.out;
    // The bin folder keeps no devices: a restore from it has none.
    r = Cf({"restore", conf + "/bin", "--into", dir + "/frombin"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir + "/frombin/Devices.xml"));
}

} // namespace
} // namespace cf
