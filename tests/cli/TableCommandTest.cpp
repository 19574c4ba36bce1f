// cf40718 table: the receive table as CSV and back, and cf40718 list.

#include "support/HeldLock.h"
#include "support/HistoryFixture.h"
#include "support/ReceiveRows.h"
#include "support/cli/CliFolder.h"

#include "core/fs/AtomicFile.h"
#include "core/fs/FileKind.h"
#include "core/fs/FileReader.h"
#include "core/history/History.h"
#include "core/workspace/RCobDefFile.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace cf::test {

namespace {

// The header row as the export writes it, which the expected outputs below put before their rows.
// Cancel Data, On Request and Time stand between Num Bytes and Mnemonic; where a test leaves them
// alone, rows made by Entry show N, N and 1000 there.
constexpr char kHeader[] = "PGN,Source Address,Transport Protocol,Fast Packet,Start Byte,"
                           "Num Bytes,Cancel Data,On Request,Time(ms),Mnemonic\r\n";

// Lets the tests compare the table byte for byte, so that a change of spelling or layout shows
// even where the parsed rows would be equal.
std::string Bytes(const std::string& path) {
    std::string b;
    Read_File(path, b);
    return b;
}

} // namespace

// Adds nothing to CliFolder, which gives the tests dir, conf and Cf; it gives this suite its own
// name.
class TableCommand : public CliFolder {};

// Export then import gives the same RCobDef.xml, mnemonics with commas, quotes and line breaks
// included, and the CSV quotes them as RFC 4180 says.
TEST_F(TableCommand, RoundTripAndQuoting) {
    // The PGNs are spelled in three ways (0x, decimal, $) and must come back as spelled. The last
    // row has empty check cells and "abc" as its start byte, and both must pass through export and
    // import unchanged.
    std::vector<ReceiveEntry> rows = {
        Entry("0x1F805", "3", "N", "Y", "1", "43", "GNSS, position"),
        Entry("127250", "1", "N", "N", "", "", "say \"heading\""),
        Entry("$1F200", "0", "Y", "N", "2", "10", "two\nlines\r\nand \u00e9"),
        Entry("61444", "255", "", "", "abc", "", ""),
    };
    // Y and 0 both differ from the N and 1000 of the other rows, so an export that filled in the
    // usual values would fail here.
    rows[1].OnRequest = "Y";
    rows[1].OnReq_Time = "0";
    // The write functions used here return an error that tests true, so ASSERT_FALSE means that
    // the file was written.
    ASSERT_FALSE(Write_RCobDef(rows, conf + "/RCobDef.xml"));
    const std::string before = Bytes(conf + "/RCobDef.xml");

    CliRun r = Cf({"table", conf, "--csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    // A cell with a comma, a quote or a line break is quoted, and a quote inside it is doubled.
    // Rows end in CRLF, but line breaks inside a cell keep their own form: in the third row the
    // bare LF stays LF and the CRLF stays CRLF.
    EXPECT_EQ(r.out, std::string(kHeader) +
                         "0x1F805,3,N,Y,1,43,N,N,1000,\"GNSS, position\"\r\n"
                         "127250,1,N,N,,,N,Y,0,\"say \"\"heading\"\"\"\r\n"
                         "$1F200,0,Y,N,2,10,N,N,1000,\"two\nlines\r\nand \u00e9\"\r\n"
                         "61444,255,,,abc,,N,N,1000,\r\n");
    const std::string csv = dir + "/t.csv";
    ASSERT_FALSE(Write_File_Atomic(csv, r.out));
    // conf already holds the expected bytes, so its pass shows that importing over a table changes
    // nothing. The second folder does not exist yet and has a space in its name: there the bytes
    // can come from the import alone.
    for (const std::string& target : {conf, dir + "/new conf"}) {
        CliRun i = Cf({"table", "--import", csv, "--into", target});
        ASSERT_EQ(i.status, 0) << i.err;
        // Rows are counted, not lines of text: the third row spreads over three lines and still
        // counts as one, and the header is not counted.
        EXPECT_EQ(i.out, "imported 4 rows from " + csv + " into " + target + "/RCobDef.xml\n");
        EXPECT_EQ(Bytes(target + "/RCobDef.xml"), before) << target;
    }
    // An import into a new folder also makes its bin folder.
    EXPECT_TRUE(Folder_Exists(dir + "/new conf/bin"));
}

// Columns by their header names in any order (titles or attribute names, any letter case);
// a column left out gets what a row of the file gets without it.
TEST_F(TableCommand, ColumnsInAnyOrder) {
    const std::string csv = dir + "/t.csv";
    ASSERT_FALSE(Write_File_Atomic(csv, "\xEF\xBB\xBFmnemonic,ID_DEV,pgn\n"
                                        "wind,2,130306\n"
                                        "\n"
                                        "depth,,128267\n"));
    CliRun r = Cf({"table", "--import", csv, "--into", conf});
    // The empty source address fails the editor's check; nothing is written.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(csv + ": line 4, column 2 (Source Address): Source Address must be "
                               "between 0 and 255"),
              std::string::npos)
        << r.err;
    // The wind row was good, but one bad row refuses the whole import, so no table with half of
    // the rows appears.
    EXPECT_TRUE(File_Missing(conf + "/RCobDef.xml"));

    ASSERT_FALSE(Write_File_Atomic(csv, "mnemonic,ID_DEV,pgn\nwind,2,130306\ndepth,1,128267\n"));
    r = Cf({"table", "--import", csv, "--into", conf});
    ASSERT_EQ(r.status, 0) << r.err;
    // The expected row is built by hand: the columns missing from the CSV keep the values of a new
    // ReceiveEntry, except On Request and its time, which become N and 1000.
    ReceiveEntry wind;
    wind.PGN = "130306";
    wind.ID_DEV = "2";
    wind.OnRequest = "N";
    wind.OnReq_Time = "1000";
    wind.Mnemonic = "wind";
    ReceiveEntry depth = wind;
    depth.PGN = "128267";
    depth.ID_DEV = "1";
    depth.Mnemonic = "depth";
    EXPECT_EQ(Bytes(conf + "/RCobDef.xml"), RCobDef_Bytes({wind, depth}));
}

// Every failure named by line and column; nothing written, the old table kept.
TEST_F(TableCommand, RefusedImportsWriteNothing) {
    // A table that is already there, different from what the cases below import, so that an
    // overwrite would show.
    ASSERT_FALSE(Write_RCobDef({Entry("127250")}, conf + "/RCobDef.xml"));
    const std::string before = Bytes(conf + "/RCobDef.xml");
    std::string many = "PGN,Source Address\n";
    for (int k = 0; k < 251; ++k)
        many += "127250,1\n";
    std::string fullBuffer =
        "PGN,Source Address,Transport Protocol,Start Byte,Num Bytes\n127250,1,Y,1,1785\n";
    for (int k = 0; k < 27; ++k)
        fullBuffer += "127251,1\n";
    // Each text in errors must appear after the CSV's path, and a case with several proves that
    // the import goes on past the first bad cell. Some values sit just past a limit: source 256,
    // PGN 0x20000, and start 1 plus 224 bytes, which makes 225. The NUL case passes its length,
    // 35, because a string built from the literal alone would end at the NUL.
    struct Case {
        const char* what;
        std::string csv;
        std::vector<std::string> errors;
    } cases[] = {
        {"unknown column",
         "PGN,Speed\n127250,3\n",
         {"line 1, column 2: unknown column \"Speed\"",
          "line 1: the header has no column \"Source Address\""}},
        {"no PGN column", "Mnemonic\nx\n", {"line 1: the header has no column \"PGN\""}},
        {"repeated column",
         "PGN,pgn,ID_DEV\n1,2,3\n",
         {"line 1, column 2 (PGN): the column \"pgn\" is named twice"}},
        {"bad cells, each named",
         "Source Address,PGN,Fast Packet,Start Byte,Num Bytes\n"
         "256,127250,N,,\n"
         "1,0x20000,N,,\n"
         "1,127250,Y,1,224\n"
         "1,127250,yes,,\n",
         {"line 2, column 1 (Source Address): Source Address must be between 0 and 255",
          "line 3, column 2 (PGN): PGN must be between 0x00000 and 0x1FFFF",
          "line 4, column 5 (Num Bytes): Start Byte plus Number Bytes must be between 1 and 224",
          "line 5, column 3 (Fast Packet): a check column takes Y, N or nothing"}},
        {"more than 250 rows", many, {"line 252: more than 250 rows"}},
        {"a row after an empty PGN",
         "PGN,Mnemonic,ID_DEV\n127250,a,1\n,gap,\n127251,b,1\n",
         {"line 3: the PGN is empty"}},
        {"buffer total", fullBuffer, {"line 29: The Configuration use more of 2000 bytes"}},
        {"quote inside a field",
         "PGN,Mnemonic,ID_DEV\n127250,5\" display,1\n",
         {"line 2, column 2: a quote inside a field"}},
        {"quote never closed",
         "PGN,Mnemonic,ID_DEV\n127250,\"open,1\n",
         {"line 2, column 2: a quoted"}},
        {"not UTF-8", "PGN,ID_DEV,Mnemonic\n127250,1,caf\xe9\n", {"line 2: the text is not UTF-8"}},
        {"more fields than the header",
         "PGN,ID_DEV\n127250,1,x\n",
         {"line 2, column 3: more fields"}},
        {"a Mnemonic of 10 MB",
         "PGN,ID_DEV,Mnemonic\n127250,1," + std::string(10u << 20, '<') + "\n",
         {"line 2, column 3 (Mnemonic): longer than 255 characters"}},
        {"NUL in a Mnemonic",
         std::string("PGN,ID_DEV,Mnemonic\n127250,1,ab\0cd\n", 35),
         {"line 2, column 3 (Mnemonic): holds the character U+0000, which RCobDef.xml cannot "
          "hold"}},
        {"a control character in a Mnemonic",
         "PGN,ID_DEV,Mnemonic\n127250,1,\x01\n",
         {"line 2, column 3 (Mnemonic): holds the character U+0001"}},
        {"an unknown header of 15 MB",
         std::string(15u << 20, 'h') + ",PGN,ID_DEV\n127250,1\n",
         {"line 1, column 1: unknown column \"" + std::string(40, 'h') + "...\""}},
    };
    const std::string csv = dir + "/t.csv";
    // The cases share one CSV path and one configuration, so a table written by mistake would fail
    // the comparison in its own case and in those after it.
    for (const Case& c : cases) {
        ASSERT_FALSE(Write_File_Atomic(csv, c.csv));
        CliRun r = Cf({"table", "--import", csv, "--into", conf});
        // Bad content gives 1; a wrong command line gives 2, as UsageErrors checks.
        EXPECT_EQ(r.status, 1) << c.what;
        // The texts are searched for, not compared whole, so an entry may hold just the start of a
        // message, as "a quoted" does.
        for (const std::string& e : c.errors)
            EXPECT_NE(r.err.find(csv + ": " + e), std::string::npos) << c.what << "\n" << r.err;
        EXPECT_NE(r.err.find("nothing was written"), std::string::npos) << c.what;
        // Matters for the cells of 10 and 15 MB: the unknown header is cut to 40 characters and
        // "...", and the long Mnemonic is named by its place and limit.
        EXPECT_LT(r.err.size(), 4096u) << c.what << ": no cell is echoed whole";
        EXPECT_EQ(Bytes(conf + "/RCobDef.xml"), before) << c.what;
    }
}

// A check cell hand-written "y" (the editor counts it as clear, the images as set) is exported
// and imported as it stands; any other text, clear for both, comes back "N".
TEST_F(TableCommand, CheckCellsRoundTripToTheSameMeaning) {
    // Lower-case y stands in each of the two framing columns in turn. "X" and "yes" must leave the
    // export as N, since the import refuses such text ("yes" is one of its refused cases) and the
    // exported file could not be read back.
    std::vector<ReceiveEntry> rows = {Entry("127250", "1", "y", "N", "1", "9"),
                                      Entry("127251", "1", "N", "y", "1", "8"),
                                      Entry("127252", "1", "X", "yes")};
    // Delete is the Cancel Data column, so the first row has a lower-case y there too.
    rows[0].Delete = "y";
    ASSERT_FALSE(Write_RCobDef(rows, conf + "/RCobDef.xml"));
    CliRun r = Cf({"table", conf, "--csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, std::string(kHeader) + "127250,1,y,N,1,9,y,N,1000,\r\n"
                                            "127251,1,N,y,1,8,N,N,1000,\r\n"
                                            "127252,1,N,N,,,N,N,1000,\r\n");
    const std::string csv = dir + "/t.csv";
    ASSERT_FALSE(Write_File_Atomic(csv, r.out));
    CliRun i = Cf({"table", "--import", csv, "--into", conf});
    ASSERT_EQ(i.status, 0) << i.err;
    // The third row is the one that changes on the way; the rows with y must return exactly as
    // they were written.
    rows[2].MultiFrame = rows[2].FastPacket = "N";
    EXPECT_EQ(Bytes(conf + "/RCobDef.xml"), RCobDef_Bytes(rows));
}

TEST_F(TableCommand, HeldLockRefusesAndWritesNothing) {
    const std::string csv = dir + "/t.csv";
    // The CSV is a good one, so the lock is the one reason left for the refusal.
    ASSERT_FALSE(Write_File_Atomic(csv, "PGN,Source Address\n127250,1\n"));
    // Must live until after the command has run, because the lock is tied to this object. The
    // assertion below stops the test if the lock was not obtained, when a refusal would prove
    // nothing.
    HeldLock held(conf);
    ASSERT_TRUE(held.held());
    CliRun r = Cf({"table", "--import", csv, "--into", conf});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("busy"), std::string::npos) << r.err;
    EXPECT_TRUE(File_Missing(conf + "/RCobDef.xml"));
}

TEST_F(TableCommand, UsageErrors) {
    // Each of these is refused with status 2 for its options alone. No x.csv is made here: the
    // complaint must be about the options, not about a file that cannot be read.
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"table", conf}, "expects --csv or --import"},
        {{"table", "--import", "x.csv"}, "--import needs --into DIR"},
        {{"table", conf, "--csv", "--import", "x.csv"}, "exclude each other"},
        {{"table", conf, "--into", conf}, "--into goes with --import"},
        {{"list", "--format", "xml"}, "--format takes text or json"},
    };
    for (const Case& c : cases) {
        CliRun r = Cf(c.args);
        EXPECT_EQ(r.status, 2) << c.error;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    }
}

// cf40718 list: the columns, the configuration the configurator reopens, and JSON.
TEST_F(TableCommand, ListShowsTheColumns) {
    // A configuration is a folder under PROJECTS. Boat gets settings, a table, images and a
    // history; empty gets nothing but its bin folder and shows what the list says when the files
    // are missing.
    const std::string ws = dir + "/ws";
    std::filesystem::create_directories(ws + "/PROJECTS/Boat/bin");
    std::filesystem::create_directories(ws + "/PROJECTS/empty/bin");
    Config c = Three_Rows();
    // Type 1 reads as the device from May 2014. The empty configuration is listed with type 0, so
    // the two lines must show different texts.
    c.settings->Device_Type = 1;
    c.writeTo(ws + "/PROJECTS/Boat");
    history::ConfigSnapshot files{c.parGenBytes(), c.rCobDefBytes()};
    history::RecordOutcome out;
    // Must come before Record_Update: it fills out.entry, the history entry to which the update is
    // then attached.
    ASSERT_FALSE(history::Write_Images_And_Record(ws + "/PROJECTS/Boat", Build(c), files,
                                                  "Update Device", out));
    ASSERT_FALSE(history::Record_Update(
        ws + "/PROJECTS/Boat", out.entry,
        {"2026-01-02 03:04:05", "TCP_40718_Update.exe", "FW FR PW PR", "exit status 0", 0}));
    // This file in the workspace names the project last open, and that puts the star before Boat
    // and makes "active" true in the JSON.
    ASSERT_FALSE(Write_File_Atomic(
        ws + "/Quillmarch.xml", "<Quillmarch><lastproj><projectname>Boat</projectname></lastproj>"
                                "</Quillmarch>"));

    CliRun r = Cf({"list", ws});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines;
    // Collects the text before each line feed; a last piece without one would not be counted.
    // Three lines are the heading and the two configurations.
    for (size_t p = 0, n; (n = r.out.find('\n', p)) != std::string::npos; p = n + 1)
        lines.push_back(r.out.substr(p, n - p));
    ASSERT_EQ(lines.size(), 3u) << r.out;
    EXPECT_EQ(lines[0].substr(0, 6), "  NAME");
    // The blank after the name is part of the check, so a longer name starting with Boat would not
    // pass.
    EXPECT_EQ(lines[1].substr(0, 7), "* Boat ");
    EXPECT_NE(lines[1].find("  Device from May 2014 (with Dip-Switch)  "), std::string::npos)
        << lines[1];
    // The two blanks on each side make this a whole cell, so a 3 inside the date cannot match. The
    // next check finds the 59 buffer bytes in the same way.
    EXPECT_NE(lines[1].find("  3  "), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("  59  "), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("2026-01-02 03:04:05 exit status 0"), std::string::npos);
    EXPECT_EQ(lines[2].substr(0, 7), "  empty");
    EXPECT_NE(lines[2].find(" - "), std::string::npos) << lines[2];
    // Without a ParGen.xml the type shown is that of 0, and the text says that the file is
    // missing.
    EXPECT_NE(lines[2].find("  Device till April 2014 (with Jumper), no ParGen.xml  "),
              std::string::npos)
        << lines[2];
    EXPECT_NE(lines[2].find("never"), std::string::npos) << lines[2];

    r = Cf({"list", ws, "--format", "json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json list = nlohmann::json::parse(r.out);
    ASSERT_EQ(list.size(), 2u) << r.out;
    nlohmann::json boat = list[0];
    // The time of the last change depends on when the test runs, so its century is checked and the
    // key removed; the rest is then compared as a whole object, where a missing or an extra key
    // fails too.
    EXPECT_EQ(boat["lastChanged"].get<std::string>().substr(0, 2), "20");
    boat.erase("lastChanged");
    // The raw string needs the delimiter j because the device text holds a closing bracket
    // followed by a quote, which would end a plain one.
    EXPECT_EQ(boat, nlohmann::json::parse(R"j({"name": "Boat", "nameIsUtf8": true,
        "active": true, "hasParGen": true, "deviceType": 1,
        "deviceTypeText": "Device from May 2014 (with Dip-Switch)", "rows": 3, "bufferBytes": 59,
        "lastUpdate": {"at": "2026-01-02 03:04:05", "result": "exit status 0"}, "problems": []})j"));
    EXPECT_EQ(list[1], nlohmann::json::parse(R"j({"name": "empty", "nameIsUtf8": true,
        "active": false, "lastChanged": null, "hasParGen": false, "deviceType": 0,
        "deviceTypeText": "Device till April 2014 (with Jumper)", "rows": 0, "bufferBytes": 0,
        "lastUpdate": null, "problems": []})j"));

    // A folder that does not exist is a failure with status 1, not an empty list.
    r = Cf({"list", dir + "/nowhere"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no PROJECTS folder"), std::string::npos);
}

// Folder names made outside the program: a line break adds no row, bytes that are not UTF-8
// leave the JSON valid and are said to be replaced, a hidden folder is not listed.
TEST_F(TableCommand, ListKeepsOneLineAndValidJsonWhateverTheNames) {
    const std::string ws = dir + "/ws";
    // The text listing escapes line breaks, tabs and bytes that are not UTF-8. The JSON keeps the
    // first two as they are and puts U+FFFD for each bad byte, so \xff\xfe becomes two of them.
    // Fähre is valid UTF-8 and stays readable in both.
    struct Case {
        std::string name;
        std::string shown; // in the text listing
        std::string json;  // the name in the JSON
        bool utf8;
    } const cases[] = {
        {"two\nlines", "two\\nlines", "two\nlines", true},
        {"tab\tand\rreturn", "tab\\tand\\rreturn", "tab\tand\rreturn", true},
        {"bad\xff\xfe", "bad\\xff\\xfe", "bad\xEF\xBF\xBD\xEF\xBF\xBD", false},
        {"Fähre", "Fähre", "Fähre", true},
    };
    for (const Case& c : cases)
        std::filesystem::create_directories(ws + "/PROJECTS/" + c.name);
    std::filesystem::create_directories(ws + "/PROJECTS/.hidden");

    CliRun r = Cf({"list", ws});
    ASSERT_EQ(r.status, 0) << r.err;
    // One heading and four names make five line feeds; a name printed raw with its own line break
    // would make six.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1 + std::size(cases)) << r.out;
    for (const Case& c : cases)
        EXPECT_NE(r.out.find("  " + c.shown + "  "), std::string::npos) << c.shown << "\n" << r.out;
    EXPECT_EQ(r.out.find("hidden"), std::string::npos);

    r = Cf({"list", ws, "--format", "json"});
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json list;
    // The parser throws on bytes that are not UTF-8, so parsing also checks the encoding, and the
    // macro shows the output if it fails.
    ASSERT_NO_THROW(list = nlohmann::json::parse(r.out)) << r.out;
    ASSERT_EQ(list.size(), std::size(cases));
    for (const Case& c : cases) {
        // Looks each name up, since the order of the list is not what this test is about.
        const auto it = std::find_if(list.begin(), list.end(),
                                     [&](const nlohmann::json& o) { return o["name"] == c.json; });
        ASSERT_NE(it, list.end()) << c.shown;
        EXPECT_EQ((*it)["nameIsUtf8"], c.utf8) << c.shown;
    }
    // The replaced name is said on standard error, escaped.
    EXPECT_NE(r.err.find("cf40718 list: warning: bad\\xff\\xfe: the name is not UTF-8"),
              std::string::npos)
        << r.err;
}

} // namespace cf::test
