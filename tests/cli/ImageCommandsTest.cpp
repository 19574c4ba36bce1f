// cf40718 build-images and inspect, run as the installer's scripts run them.

#include "support/ImageFixture.h"
#include "support/cli/CliRun.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace cf;
using namespace cf::test;
namespace fs = std::filesystem;

namespace {

// Takes configuration folders through build-images and the images it writes through inspect, and
// compares exit status, messages and bytes with fixed expectations. Each test works in its own
// temporary folder, and inspect is given images that build-images has just made, so a failing
// build stops that test early. Status 0 means success, 1 that the input could not be used or is
// inconsistent, and 2 that the command line was wrong. Counting line ends here lets the tests
// require that an error takes exactly one line.
size_t Lines(const std::string& s) {
    return static_cast<size_t>(std::count(s.begin(), s.end(), '\n'));
}

TEST(BuildImagesCommand, WorkedExamplesByteForByte) {
    TempDir dir;
    // A folder without files and without bin: the images of the defaults, bin made.
    fs::create_directory(dir / "empty");
    CliRun r = Run_Cli({"build-images", dir / "empty"}, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    // Absent configuration files are a normal case and must not even cause a warning.
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(dir.read("empty/bin/bank.bin"), Example1_Bank());
    EXPECT_EQ(dir.read("empty/bin/bank2.bin"), Example1_Bank2());

    // The second example, over older images.
    fs::copy(CF_TEST_DATA "/image/example2", dir / "boat");
    // Bin gets an older bank.bin but no bank2.bin, so the build has to replace one file and add
    // the other.
    fs::create_directory(dir / "boat/bin");
    dir.write("boat/bin/bank.bin", "older");
    r = Run_Cli({"build-images", dir / "boat"}, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("boat/bin/bank.bin"), Example2_Bank());
    EXPECT_EQ(dir.read("boat/bin/bank2.bin"), Example2_Bank2());
}

// A build that fails: one line naming the file, the row and the fault; nothing written, bin not
// even created.
TEST(BuildImagesCommand, ErrorWritesNothing) {
    // In the messages rows count from 1: the first case has a good row before the bad one and
    // expects "row 2". A nullptr value leaves the attribute out, and 300 rows exceed the limit of
    // 250.
    struct Case {
        const char* what;
        std::string rCobDef;
        bool withBin;
        const char* message;
    } cases[] = {
        {"PGN not a number, no bin", RCobDef({Row(), Row({{"PGN", "abc"}})}), false,
         "RCobDef.xml: row 2: the attribute PGN is not a number: \"abc\"\n"},
        {"Delete missing, old images", RCobDef({Row({{"Delete", nullptr}})}), true,
         "RCobDef.xml: row 1: the attribute Delete is missing\n"},
        {"too many rows", RCobDef(std::vector<std::string>(300, Row())), true,
         "RCobDef.xml: 300 rows, but the device takes at most 250\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // The general settings are valid, so the error can only come from RCobDef.xml.
        dir.write("ParGen.xml", ParGen());
        dir.write("RCobDef.xml", c.rCobDef);
        if (c.withBin) {
            fs::create_directory(dir / "bin");
            dir.write("bin/bank.bin", "old bank");
            dir.write("bin/bank2.bin", "old bank2");
        }
        CliRun r = Run_Cli({"build-images", dir.path()}, dir.path());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        // Joining the folder with the message gives the full path of RCobDef.xml followed by the
        // text. The whole of standard error is compared, so no further line may appear.
        EXPECT_EQ(r.err, "cf40718 build-images: " + (dir / c.message));
        // Old images must survive a failed build unchanged, and where bin did not exist it must
        // not appear. Both need the configuration to be checked before anything is written.
        if (c.withBin) {
            EXPECT_EQ(dir.read("bin/bank.bin"), "old bank");
            EXPECT_EQ(dir.read("bin/bank2.bin"), "old bank2");
        } else {
            EXPECT_FALSE(fs::exists(dir / "bin"));
        }
    }

    // A folder that does not exist is a failure with status 1, unlike an empty one, which builds
    // with the defaults.
    TempDir dir;
    CliRun r = Run_Cli({"build-images", dir / "no-such-folder"}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Lines(r.err), 1u) << r.err;
}

// inspect reads back everything build-images wrote, and finds a damaged parameter block.
TEST(InspectCommand, ReadsBackWhatWasWritten) {
    TempDir dir;
    fs::copy(CF_TEST_DATA "/image/example2", dir / "boat");
    ASSERT_EQ(Run_Cli({"build-images", dir / "boat"}, dir.path()).status, 0);

    CliRun bank = Run_Cli({"inspect", dir / "boat/bin/bank.bin"}, dir.path());
    EXPECT_EQ(bank.status, 0) << bank.out << bank.err;
    EXPECT_EQ(bank.err, "");
    // The PGN is shown in parts and whole: data page 1 adds 65536 to the field 0xF805, which is
    // 63493, and gives 129029. The identifier 0x01F80503 is that PGN, 0x1F805, followed by the
    // source 03.
    for (const char* part :
         {"bank.bin image, 104 bytes", "BaudCode         6", "IpAddress        192.168.0.10",
          "Gateway          192.168.0.1",
          "PGN 129029 (DataPage 1, PGN field 0xF805), ID_DEV 3, Flags 0x02 (FastPacket), StartByte "
          "1",
          "rows with Delete: 1", "0x01F80503 (PGN 0x1F805 = 129029, data page 1, source 3)",
          "result: consistent"})
        EXPECT_NE(bank.out.find(part), std::string::npos) << part << "\n" << bank.out;

    CliRun bank2 = Run_Cli({"inspect", dir / "boat/bin/bank2.bin"}, dir.path());
    EXPECT_EQ(bank2.status, 0) << bank2.out << bank2.err;
    // The checksum lies at 0x7FC, which is 2044, directly after the bytes 0 to 2043 that it adds
    // up.
    for (const char* part :
         {"bank2.bin image, 10240 bytes", "DeviceId         1", "Gateway          192.168.0.1",
          "Port             502", "Options          0x00000002 (Filter_FECA)",
          "TimeOutDataMs    5000", "Fixed8           0x00068800 (428032)",
          "checksum at 0x7FC: 0x00000C8E (3214), agrees", "frame records in use: 2",
          "FrameRecord 1: CobId 0x01F80503 (PGN 0x1F805 = 129029, data page 1, source 3), Flags "
          "0x0E (FastPacket, Delete, OnRequest), StartIndex 0, ByteCount 43, DataOffset 8, "
          "OnReqTime 1000",
          "result: consistent"})
        EXPECT_NE(bank2.out.find(part), std::string::npos) << part << "\n" << bank2.out;

    // One flipped bit in the device ID: the checksum no longer agrees.
    std::string bytes = dir.read("boat/bin/bank2.bin");
    // The byte holds 1, and flipping the bit of value 4 makes it 5. The sum grows by the same 4,
    // from 0x0C8E to 0x0C92, and these are the two values the error has to name.
    bytes[0x01C] ^= 0x04;
    // The damaged bytes go to a new file, so the built image stays as it was.
    dir.write("damaged.bin", bytes);
    CliRun damaged = Run_Cli({"inspect", dir / "damaged.bin"}, dir.path());
    EXPECT_EQ(damaged.status, 1);
    // The fields are still printed for a damaged image, with the changed value, so the user sees
    // what the file holds as well as the problem.
    EXPECT_NE(damaged.out.find("DeviceId         5"), std::string::npos) << damaged.out;
    EXPECT_NE(damaged.out.find("result: inconsistent, 1 problem"), std::string::npos);
    EXPECT_EQ(damaged.err, "cf40718 inspect: " + (dir / "damaged.bin") +
                               ": checksum: stored 0x00000C8E, but the bytes 0 to 2043 add up "
                               "to 0x00000C92\n");

    // Not an image, and no file at all.
    CliRun xml = Run_Cli({"inspect", dir / "boat/ParGen.xml"}, dir.path());
    // An existing file of another kind gets a message of its own, and the status is 1 because the
    // command line itself was correct.
    EXPECT_EQ(xml.status, 1);
    EXPECT_NE(xml.err.find("not a bank.bin or bank2.bin image"), std::string::npos);
    CliRun missing = Run_Cli({"inspect", dir / "none.bin"}, dir.path());
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(Lines(missing.err), 1u) << missing.err;
}

TEST(ImageCommands, HelpAndUsage) {
    TempDir dir;
    // Help that was asked for goes to standard output with status 0, while usage errors go to
    // standard error with status 2. The command "build-image" checks that a shortened name is not
    // accepted, and the last case runs the program without arguments.
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* inOut; // expected on standard output
        const char* inErr; // expected on standard error
    } cases[] = {
        {{"--help"}, 0, "build-images", ""},
        {{"build-images", "--help"}, 0, "usage: cf40718 build-images DIR", ""},
        {{"inspect", "--help"}, 0, "usage: cf40718 inspect FILE", ""},
        {{"build-images"}, 2, "", "usage: cf40718 build-images DIR"},
        {{"build-images", "a", "b"}, 2, "", "expects one configuration folder"},
        {{"build-images", "-f"}, 2, "", "unknown option '-f'"},
        {{"inspect"}, 2, "", "usage: cf40718 inspect FILE"},
        {{"inspect", "a", "b"}, 2, "", "expects one image file"},
        {{"build-image", "x"}, 2, "", "unknown command 'build-image'"},
        {{}, 2, "", "inspect"},
    };
    for (const Case& c : cases) {
        // The case without arguments has no first element, so it is named separately instead of
        // reading args[0].
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0] + " ...");
        CliRun r = Run_Cli(c.args, dir.path());
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.out.find(c.inOut), std::string::npos) << r.out;
        EXPECT_NE(r.err.find(c.inErr), std::string::npos) << r.err;
    }
}

} // namespace
