// cf40718 diff and restore, and the record build-images keeps, run as scripts run them.

#include "support/HistoryFixture.h"
#include "support/TempDir.h"
#include "support/cli/CliRun.h"

#include "core/fs/FileKind.h"
#include "core/history/History.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

using namespace cf;
using namespace cf::test;
namespace fs = std::filesystem;

namespace {

// Runs the command line program as separate runs against files in a temporary folder, then checks
// exit status, standard output, standard error and what is left on disk. Each test gets a fresh
// fixture, so no folder carries over from one test to the next. The usual path is to write a
// configuration with Conf, run build-images on it to get its bin and history folders, and then
// hand those to diff or restore. That build has to come first wherever a test reads bin or
// history, which is why its status is mostly checked with ASSERT.
class HistoryCommands : public ::testing::Test {
protected:
    CliRun Run(std::vector<std::string> args) { return Run_Cli(std::move(args), dir.path()); }
    // A configuration folder with its files.
    std::string Conf(const std::string& name, const Config& c) {
        // Does nothing when the folder is there already, so a name can be reused.
        fs::create_directories(dir / name);
        c.writeTo(dir / name);
        return dir / name;
    }
    TempDir dir;
};

TEST_F(HistoryCommands, DiffComparesWhatTheDeviceGets) {
    Config changed = Three_Rows();
    changed.settings->IP[3] = "7";
    // Three_Rows holds three rows, so the appended one is reported as row 4.
    changed.rows->push_back(Entry("130306", "5"));
    Config renamed = Three_Rows();
    (*renamed.rows)[0].Mnemonic = "renamed";
    const std::string a = Conf("a", Three_Rows()), b = Conf("b", changed),
                      same = Conf("same", renamed);
    // Only b is built. The folder a has no bin, so diff has to work out its side from the
    // configuration files alone.
    ASSERT_EQ(Run({"build-images", b}).status, 0);
    // The name of a history entry is not known beforehand, so it is found by listing the folder.
    // Keeping directories only leaves out index.xml, which lies beside the entries.
    const std::vector<std::string> entries = [&] {
        std::vector<std::string> e;
        for (const auto& f : fs::directory_iterator(b + "/history"))
            if (f.is_directory()) e.push_back(f.path().string());
        return e;
    }();
    // Has to stop the test on failure, because the table below reads entries[0].
    ASSERT_EQ(entries.size(), 1u);
    // Compared as a whole with the output, so the wording, the order (settings before rows) and
    // the absence of further lines all count.
    const std::string changes =
        "IP address: 192.168.0.5 -> 192.168.0.7\n"
        "row 4 added: PGN 130306 from source 5, single frame, cancel data no, on request no, "
        "request time 1000 ms\n";
    const std::string kSame = "no change: the device gets the same from both sides\n";
    // Status 1 stands for a difference and 0 for none, so a script can tell them apart without
    // reading the text.
    struct Case {
        std::string a, b;
        int status;
        std::string out;
    } cases[] = {
        {a, b, 1, changes},                    // two configuration folders
        {a, b + "/bin", 1, changes},           // a configuration and a bin folder
        {a, entries[0], 1, changes},           // and a history entry
        {a + "/", same, 0, kSame},             // a mnemonic reaches no image
        {a, b + "/bin/bank2.bin", 1, changes}, // one image against its kind
        {b + "/bin/bank.bin", b + "/bin/bank.bin", 0, kSame},
    };
    for (const Case& c : cases) {
        // The checks that follow do not stop the loop, so one failing pair does not hide the
        // results of the others.
        const CliRun r = Run({"diff", c.a, c.b});
        EXPECT_EQ(r.status, c.status) << c.a << " " << c.b << "\n" << r.err;
        EXPECT_EQ(r.out, c.out) << c.a << " " << c.b;
    }
}

TEST_F(HistoryCommands, DiffUsageAndReadErrorsExitTwo) {
    const std::string a = Conf("a", Three_Rows());
    // Gives the calls a sound left side, and the last call its two real images.
    ASSERT_EQ(Run({"build-images", a}).status, 0);
    dir.write("junk.bin", "not an image");
    fs::create_directories(dir / "bad");
    // The element is opened and never closed, so the file exists but is not well-formed XML.
    dir.write("bad/ParGen.xml", "<GeneralParameter>");
    fs::create_directories(dir / "nothing");
    // The first four calls are usage errors: too few paths, too many, an unknown option. The
    // others have a side that cannot be read, except the last, whose two images are readable but
    // of different kinds. All must give 2, since 1 already means that the sides differ.
    const std::vector<std::vector<std::string>> calls = {
        {"diff"},
        {"diff", a},
        {"diff", a, a, a},
        {"diff", "--fast", a, a},
        {"diff", a, dir / "missing"},
        {"diff", a, dir / "junk.bin"},
        {"diff", a, dir / "bad"},
        {"diff", a, dir / "nothing"},
        {"diff", a + "/bin/bank.bin", a + "/bin/bank2.bin"},
    };
    for (const auto& call : calls) {
        const CliRun r = Run(call);
        EXPECT_EQ(r.status, 2) << call.size() << " " << call.back();
        // Standard output stays empty on an error, so a script cannot take part of a message for a
        // result.
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("cf40718 diff: "), std::string::npos) << r.err;
    }
    // Help that was asked for is no error: it exits 0 and goes to standard output.
    const CliRun help = Run({"diff", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: cf40718 diff A B"), std::string::npos);
}

// Only an image that is not there is missing: any other bank.bin that cannot be read is an
// error naming it and the reason, in a folder of images and named on its own.
TEST_F(HistoryCommands, DiffRefusesAnImageThatCannotBeRead) {
    const std::string a = Conf("a", Three_Rows());
    ASSERT_EQ(Run({"build-images", a}).status, 0);
    struct Case {
        const char* kind;
        // Puts the obstacle at the path given. For the loop the link points to itself, so
        // following it fails with ELOOP; the dangling link points to a name that is never created.
        // An ordinary blocking open of the FIFO for reading would wait for a writer, and none
        // comes here.
        std::function<void(const std::string&)> make;
        std::string reason;
    } cases[] = {
        {"link loop", [](const std::string& p) { fs::create_symlink(p, p); }, std::strerror(ELOOP)},
        {"dangling link", [](const std::string& p) { fs::create_symlink(p + ".gone", p); },
         "is a symbolic link to a file that does not exist"},
        {"folder", [](const std::string& p) { fs::create_directory(p); }, "is a folder"},
        {"FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, "is a FIFO"},
    };
    for (const Case& c : cases) {
        // One folder for each kind, so the obstacles do not meet at the same path.
        const std::string pair = dir / (std::string("pair-") + c.kind);
        fs::create_directories(pair);
        // The other image is a good copy, which leaves bank.bin as the only thing that can fail.
        fs::copy_file(a + "/bin/bank2.bin", pair + "/bank2.bin");
        c.make(pair + "/bank.bin");
        // (A folder named on its own is read as a folder.)
        std::vector<std::string> sides = {pair};
        if (std::string(c.kind) != "folder") sides.push_back(pair + "/bank.bin");
        for (const std::string& side : sides) {
            const CliRun r = Run({"diff", a + "/bin", side});
            EXPECT_EQ(r.status, 2) << c.kind << " " << side << "\n" << r.out;
            EXPECT_EQ(r.out, "") << c.kind;
            // The message has to name the image itself even when only its folder was given on the
            // command line.
            EXPECT_NE(r.err.find("cf40718 diff: " + pair + "/bank.bin: "), std::string::npos)
                << r.err;
            EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.kind << ": " << r.err;
        }
    }
}

TEST_F(HistoryCommands, RestoreGivesBackAConfigurationThatBuildsTheSameBytes) {
    Config c = Three_Rows();
    c.settings->Device_Type = 1;
    c.settings->EN_GAT = true;
    const std::string a = Conf("a", c);
    ASSERT_EQ(Run({"build-images", a}).status, 0);
    CliRun r = Run({"restore", a + "/bin", "--into", dir / "back"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("default: Device_Type: 0"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("default: Mnemonic of every row: empty"), std::string::npos) << r.out;
    // Besides making the images to compare, this adds to the restored folder, which the refused
    // restore further down needs to find not empty.
    ASSERT_EQ(Run({"build-images", dir / "back"}).status, 0);
    EXPECT_EQ(dir.read("back/bin/bank.bin"), dir.read("a/bin/bank.bin"));
    EXPECT_EQ(dir.read("back/bin/bank2.bin"), dir.read("a/bin/bank2.bin"));
    // The configurations themselves need not be equal for this: Device_Type was 1 in a, and
    // restore reported 0 for the other.
    EXPECT_EQ(Run({"diff", a, dir / "back"}).status, 0);

    // Into a folder that is not empty, or from a pair that does not hold together: refused,
    // nothing written.
    r = Run({"restore", a + "/bin", "--into", dir / "back"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("not empty"), std::string::npos) << r.err;
    // Each image here comes from a proper build, but of two configurations that differ in PORT, so
    // only a check of one against the other can find the mismatch.
    fs::create_directories(dir / "mixed");
    fs::copy_file(dir / "a/bin/bank.bin", dir / "mixed/bank.bin");
    Config other = c;
    other.settings->PORT = "1";
    dir.write("mixed/bank2.bin", Build(other).bank2);
    r = Run({"restore", dir / "mixed", "--into", dir / "never"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("refused: the two images disagree"), std::string::npos) << r.err;
    // The refusal comes before the target is made, so not even an empty folder is left.
    EXPECT_FALSE(fs::exists(dir / "never"));

    // Missing --into, missing source, --into without a value and an unknown option are usage
    // errors and give 2, unlike the refusals above, which give 1.
    for (const std::vector<std::string>& call :
         std::vector<std::vector<std::string>>{{"restore", a + "/bin"},
                                               {"restore", "--into", dir / "x"},
                                               {"restore", a + "/bin", "--into"},
                                               {"restore", a + "/bin", "--bad", "--into", "y"}})
        EXPECT_EQ(Run(call).status, 2) << call.back();
}

// The reasons restore gives are real ones ("Success" never), and a name holding control
// characters shows escaped: it never makes a line of its own.
TEST_F(HistoryCommands, RestoreSaysTheRealReasonAndEscapesNames) {
    const std::string a = Conf("a", Three_Rows());
    ASSERT_EQ(Run({"build-images", a}).status, 0);

    // The newline is followed by text that looks like one of the "default: " lines of restore's
    // own report. Printed as it stands, the name would add a false line to it.
    const std::string odd = dir / "odd\ndefault: fake";
    CliRun r = Run({"restore", a + "/bin", "--into", odd});
    ASSERT_EQ(r.status, 0) << r.err;
    // The / binds tighter than the +, so the path is joined first and the prefix is put before the
    // whole of it. The name is expected with a backslash and an n in place of the newline.
    EXPECT_NE(r.out.find("into " + dir / "odd\\ndefault: fake: "), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("\ndefault: fake"), std::string::npos) << r.out;
    // The link is there but its target is not, so a test that follows links would report the path
    // as absent.
    fs::create_symlink(dir / "gone", dir / "dangling");
    r = Run({"restore", a + "/bin", "--into", dir / "dangling"});
    EXPECT_EQ(r.status, 1);
    // Equality, not a search, so nothing else may appear on standard error.
    EXPECT_EQ(r.err, "cf40718 restore: " + dir / "dangling" +
                         ": is a symbolic link to a folder that does not exist\n");
    // The first restore filled this folder, so the same call now fails, and the name has to be
    // escaped in the error text too.
    r = Run({"restore", a + "/bin", "--into", odd});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "cf40718 restore: " + dir / "odd\\ndefault: fake" + ": the folder is not empty\n");
    // A control character without a short escape is expected as its hex value: byte 7 shows as
    // \x07.
    r = Run({"restore", a + "/bin", "--into", dir / "bell\x07"});
    EXPECT_NE(r.out.find("into " + dir / "bell\\x07: "), std::string::npos) << r.out;

    // Two restores into the same new folder at the same moment: one makes it, the other says
    // why it did not write there.
    for (int round = 0; round < 30; ++round) {
        const std::string into = dir / ("race" + std::to_string(round));
        // Both runs are started before either is waited for; waiting in between would put them one
        // after the other and there would be no race.
        const CliStarted one = Start_Cli({"restore", a + "/bin", "--into", into}, into + "-1");
        const CliStarted two = Start_Cli({"restore", a + "/bin", "--into", into}, into + "-2");
        CliRun r1, r2;
        Wait_Cli(one, &r1);
        Wait_Cli(two, &r2);
        // Adds the two results as 0 or 1: the runs must not both fail and leave the folder to
        // nobody.
        EXPECT_EQ((r1.status == 0) + (r2.status == 0) >= 1, true) << r1.err << r2.err;
        for (const CliRun* x : {&r1, &r2}) {
            // "Success" is the usual text for error number 0, and would show up if a reason were
            // taken from errno when no call had set it.
            EXPECT_EQ(x->err.find("Success"), std::string::npos) << x->err;
            // Two reasons are accepted because the loser may arrive while the folder is being made
            // or after it has been filled.
            if (x->status != 0)
                EXPECT_TRUE(x->err.find("the folder is not empty") != std::string::npos ||
                            x->err.find("was created by another program at the same moment") !=
                                std::string::npos)
                    << x->err;
        }
    }
}

TEST_F(HistoryCommands, BuildImagesKeepsTheRecordAndWarnsWhenItCannot) {
    const std::string a = Conf("a", Three_Rows());
    ASSERT_EQ(Run({"build-images", a}).status, 0);
    EXPECT_TRUE(File_Exists(a + "/history/index.xml"));
    const std::string b = Conf("b", Three_Rows());
    // A plain file takes the name of the folder, so the record cannot be stored while bin can
    // still be written.
    dir.write("b/history", "a file where the folder goes");
    const CliRun r = Run({"build-images", b});
    // The images are what was asked for, so a failed record is a warning and leaves the status at
    // 0.
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("warning: the images were written, but not their record"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(dir.read("b/bin/bank2.bin"), dir.read("a/bin/bank2.bin"));
}

// One line on success: what was written, with its counts, or that bin held the pair already,
// which is then not written again. Other files of bin stay, and so does a folder in it.
TEST_F(HistoryCommands, BuildImagesSaysWhatItWroteOrThatNothingChanged) {
    const std::string a = Conf("a", Three_Rows());
    fs::create_directories(a + "/bin/logs");
    dir.write("a/bin/readback.txt", "read back from the device");
    dir.write("a/bin/logs/run.txt", "a log");
    // The order matters: both rounds work on the same configuration, and the second removes the
    // folder that the first needs.
    for (const bool withFolder : {true, false}) {
        SCOPED_TRACE(withFolder ? "bin holds a folder" : "bin holds files only");
        if (!withFolder) fs::remove_all(a + "/bin/logs");
        Config c = Three_Rows();
        // A new value in each round makes the first build of that round find changed images. With
        // the same value twice, the second round would report them unchanged.
        c.settings->PORT = withFolder ? "10" : "11";
        c.writeTo(a);
        CliRun r = Run({"build-images", a});
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<history::HistoryEntry> entries;
        // A true result stands for failure here. The last entry read is then the one the output
        // must name.
        ASSERT_FALSE(history::Read_History(a, entries));
        ASSERT_FALSE(entries.empty());
        const image::Images built = Build(c);
        EXPECT_EQ(r.out, a + "/bin: bank.bin (" + std::to_string(built.bank.size()) +
                             " bytes) and bank2.bin (10240 bytes) written, 3 receive rows; "
                             "history entry " +
                             entries.back().folder + "\n");
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(dir.read("a/bin/bank2.bin"), built.bank2);
        // Notes the inode of the image, to be compared after a build that has nothing to change.
        struct stat before {};
        ASSERT_EQ(::stat((a + "/bin/bank.bin").c_str(), &before), 0);

        r = Run({"build-images", a});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, a +
                             "/bin: bank.bin and bank2.bin unchanged (3 receive rows); history "
                             "entry " +
                             entries.back().folder + "\n");
        struct stat after {};
        ASSERT_EQ(::stat((a + "/bin/bank.bin").c_str(), &after), 0);
        // Replacing the file, or the whole folder, with a new one would normally show as another
        // inode, even if the bytes were equal.
        EXPECT_EQ(after.st_ino, before.st_ino) << "rewritten";

        EXPECT_EQ(dir.read("a/bin/readback.txt"), "read back from the device");
        struct stat kept {};
        ASSERT_EQ(::stat((a + "/bin/readback.txt").c_str(), &kept), 0);
        // A count of 2 would mean that a second name for the file, a hard link, was left
        // somewhere.
        EXPECT_EQ(kept.st_nlink, 1u);
        if (withFolder) EXPECT_EQ(dir.read("a/bin/logs/run.txt"), "a log");
        // This file must not remain in bin once the run is over.
        EXPECT_FALSE(File_Exists(a + "/bin/" + image::kPairRecordFile));
        std::vector<std::string> names;
        for (const auto& f : fs::directory_iterator(a))
            names.push_back(f.path().filename().string());
        // A directory is listed in no set order, so the names are sorted before the comparison.
        // The exact list also shows that no temporary file or folder stays beside the
        // configuration.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"ParGen.xml", "RCobDef.xml", "bin", "history"}));
    }
}

// Changed builds one after the other past the record's limit: each finds the configuration
// free (what a run removed is freed after it ends, by nobody that holds the configuration), and
// after each the folders are exactly the record's.
TEST_F(HistoryCommands, BuildsOneAfterAnotherPastTheLimitLeaveExactlyTheRecord) {
    const std::string a = Conf("a", Three_Rows());
    // Goes three builds past the limit, so entries have to be dropped more than once.
    for (size_t i = 0; i < history::kHistoryLimit + 3; ++i) {
        Config c = Three_Rows();
        // Gives 1000, 1001 and so on, so that no build finds the images of the one before
        // unchanged.
        c.settings->PORT = std::to_string(1000 + i);
        c.writeTo(a);
        const CliRun r = Run({"build-images", a});
        ASSERT_EQ(r.status, 0) << "build " << i << ": " << r.err;
        std::vector<history::HistoryEntry> entries;
        ASSERT_FALSE(history::Read_History(a, entries));
        // Starts with index.xml because it lies in the history folder but is not an entry. After
        // sorting, equal lists mean no entry folder is missing and none is left over.
        std::vector<std::string> indexed{"index.xml"}, onDisk;
        for (const history::HistoryEntry& e : entries)
            indexed.push_back(e.folder);
        for (const auto& f : fs::directory_iterator(a + "/history"))
            onDisk.push_back(f.path().filename().string());
        std::sort(indexed.begin(), indexed.end());
        std::sort(onDisk.begin(), onDisk.end());
        ASSERT_EQ(onDisk, indexed) << "after build " << i;
        // The first build (i = 0) leaves 1 entry. From i = kHistoryLimit - 1 on, the count stays
        // at the limit.
        EXPECT_EQ(entries.size(), std::min(i + 1, history::kHistoryLimit));
        // Dropping old entries must not disturb the images: bin holds those of the newest build
        // each time.
        EXPECT_EQ(dir.read("a/bin/bank2.bin"), Build(c).bank2);
    }
}

} // namespace
