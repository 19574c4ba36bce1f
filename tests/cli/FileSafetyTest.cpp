// The command-line tool against what an adversary does to a configuration: odd file kinds in
// place of its files, runs side by side, runs killed or interrupted at any moment, endless or
// huge input. No good image or table is replaced, no run's rows are lost, the image pair is
// always from one build, and nothing of the tool is left lying about.

#include "support/AsUser.h"
#include "support/ImageFixture.h"
#include "support/ReceiveRows.h"
#include "support/cli/CliRun.h"

#include "core/fs/AtomicFile.h"
#include "core/fs/ConfigLock.h"
#include "core/fs/FileKind.h"
#include "core/fs/FileReader.h"
#include "core/fs/TempFiles.h"
#include "core/history/History.h"
#include "core/history/Restore.h"
#include "core/image/ImageDecoder.h"
#include "core/image/Images.h"
#include "core/workspace/ParGenFile.h"
#include "core/workspace/RCobDefFile.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace cf {
namespace {

namespace fs = std::filesystem;
using test::CliRun;
using test::CliStarted;
using test::TempDir;

const std::string kExample = std::string(CF_TEST_DATA) + "/image/example2";
const std::string kBoatLog = std::string(CF_TEST_DATA) + "/buslog/boat.candump";

// The tool's leftovers under `root`: temporary files, a pair record.
std::vector<std::string> Litter(const std::string& root) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (Is_Temp_File_Name(name) || name == image::kPairRecordFile)
            out.push_back(it->path().lexically_relative(root).string());
    }
    return out;
}

// The regular files under `root` with their bytes, and every entry by kind: what a run that
// must write nothing leaves exactly as it was.
std::map<std::string, std::string> State(const std::string& root) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string rel = it->path().lexically_relative(root).string();
        const fs::file_type type = fs::symlink_status(it->path(), ec).type();
        out[rel] = "kind " + std::to_string(static_cast<int>(type));
        if (type == fs::file_type::regular) Read_File(it->path().string(), out[rel]);
    }
    return out;
}

std::string Bytes(const std::string& path) {
    std::string b;
    Read_File(path, b);
    return b;
}

uint32_t Word(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
    return v;
}

// Both images decode as consistent and describe the same rows: one build's pair.
::testing::AssertionResult One_Build(const std::string& bank, const std::string& bank2) {
    if (!image::Inspect_Image(bank).Consistent() || !image::Inspect_Image(bank2).Consistent())
        return ::testing::AssertionFailure() << "an image is not consistent";
    const uint32_t rows = (Word(bank, 4) - 16) / 11;
    if (Word(bank2, 0x138) != rows)
        return ::testing::AssertionFailure()
               << "bank.bin has " << rows << " rows, bank2.bin " << Word(bank2, 0x138);
    std::multiset<uint32_t> a, b;
    for (uint32_t i = 0; i < rows; ++i) {
        a.insert(Word(bank, Word(bank, 12) + 4 * i));
        b.insert(Word(bank2, 2048 + 32 * i));
    }
    if (a != b) return ::testing::AssertionFailure() << "the identifiers differ";
    return ::testing::AssertionSuccess();
}

// A configuration folder like example 2, with the images of a first build in bin.
void Make_Configuration(const std::string& conf) {
    fs::copy(kExample, conf);
    fs::create_directory(conf + "/bin");
    image::Images img;
    ASSERT_FALSE(image::Build_Images(conf + "/ParGen.xml", conf + "/RCobDef.xml", img));
    ASSERT_FALSE(image::Write_Images(conf, img));
}

// A bus log of one single-frame PGN from one source, a few frames.
std::string Log_Of(uint32_t pgn, uint32_t source) {
    char id[16];
    std::snprintf(id, sizeof id, "%08X", (6u << 26) | (pgn << 8) | source);
    std::string log;
    for (int i = 0; i < 5; ++i)
        log += "(1765700000." + std::to_string(100000 + i * 100000) + ") can0 " + id +
               "#0102030405060708\n";
    return log;
}

// ---- Odd file kinds: every reader names the file and the reason, and nothing is written

struct Kind {
    const char* name;
    std::function<void(const std::string& base, const std::string& path)> make;
    std::string reason;
};

const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> k{
        {"Folder", [](const std::string&, const std::string& p) { fs::create_directory(p); },
         "is a folder, not a file"},
        {"Fifo", [](const std::string&, const std::string& p) { ::mkfifo(p.c_str(), 0666); },
         "is a FIFO, not a file"},
        {"LinkLoop", [](const std::string&, const std::string& p) { fs::create_symlink(p, p); },
         std::strerror(ELOOP)},
        {"LinkToDevice",
         [](const std::string&, const std::string& p) { fs::create_symlink("/dev/zero", p); },
         "is a character device, not a file"},
        {"LinkIntoClosedFolder",
         [](const std::string& base, const std::string& p) {
             fs::create_directory(base + "/closed");
             fs::copy_file(p + ".good", base + "/closed/file.xml");
             fs::permissions(base + "/closed", fs::perms::none);
             fs::create_symlink(base + "/closed/file.xml", p);
         },
         std::strerror(EACCES)},
        {"Unreadable",
         [](const std::string&, const std::string& p) {
             fs::copy_file(p + ".good", p);
             fs::permissions(p, fs::perms::owner_write);
         },
         std::strerror(EACCES)},
    };
    return k;
}

TEST(FileKinds, EveryReaderRefusesAnOddFileAndWritesNothing) {
    const char* const files[] = {"ParGen.xml", "RCobDef.xml"};
    const char* const commands[] = {"check", "build-images", "learn"};
    for (const Kind& kind : Kinds())
        for (const char* file : files)
            for (const char* command : commands) {
                // learn --into reads the table only.
                if (std::string(command) == "learn" && std::string(file) == "ParGen.xml") continue;
                SCOPED_TRACE(std::string(kind.name) + " " + file + " " + command);
                TempDir dir;
                const std::string conf = dir / "conf", scratch = dir / "scratch";
                Make_Configuration(conf);
                fs::create_directory(scratch);
                fs::copy_file(kBoatLog, dir / "boat.log");
                for (const std::string& d : {dir.path(), conf, conf + "/bin", scratch})
                    fs::permissions(d, fs::perms::all);
                const std::string path = conf + "/" + file;
                fs::rename(path, dir / "good");
                fs::copy_file(dir / "good", path + ".good");
                kind.make(dir.path(), path);
                fs::remove(path + ".good");
                const auto before = State(conf);

                std::vector<std::string> args{command};
                if (std::string(command) == "learn")
                    args = {"learn", dir / "boat.log", "--into", conf};
                else
                    args.push_back(conf);
                std::string failure;
                const std::string result = test::Run_Unprivileged(
                    [&] {
                        CliRun r = test::Run_Cli(args, scratch);
                        return std::to_string(r.status) + "\n" + r.err;
                    },
                    failure);
                if (fs::exists(dir / "closed"))
                    fs::permissions(dir / "closed", fs::perms::owner_all);
                if (!failure.empty()) GTEST_SKIP() << failure;
                EXPECT_EQ(result.substr(0, 2), "1\n") << result;
                EXPECT_NE(result.find(path + ": "), std::string::npos) << result;
                EXPECT_NE(result.find(kind.reason), std::string::npos) << result;
                EXPECT_EQ(State(conf), before);
                EXPECT_EQ(Litter(conf), std::vector<std::string>{});
            }
}

// ---- Bounded reads

TEST(BoundedReads, EndlessAndHugeInputIsRefusedAtOnce) {
    TempDir dir;
    CliRun r = test::Run_Cli({"inspect", "/dev/zero"}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "cf40718 inspect: /dev/zero: is longer than 10240 bytes\n");

    // A table of a gigabyte (sparse: it takes no room) is refused by its size, unread.
    const std::string conf = dir / "conf";
    Make_Configuration(conf);
    const auto before = State(conf);
    ASSERT_EQ(::truncate((conf + "/RCobDef.xml").c_str(), 1l << 30), 0);
    for (const char* command : {"check", "build-images"}) {
        r = test::Run_Cli({command, conf}, dir.path());
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_NE(r.err.find(conf + "/RCobDef.xml: is 1073741824 bytes long"), std::string::npos)
            << r.err;
    }
    ASSERT_EQ(::truncate((conf + "/RCobDef.xml").c_str(), 0), 0);
    fs::remove(conf + "/RCobDef.xml");
    fs::copy_file(kExample + "/RCobDef.xml", conf + "/RCobDef.xml");
    EXPECT_EQ(State(conf), before);
}

// ---- Runs side by side and runs cut short

std::set<std::string> Table_Pgns(const std::string& conf) {
    std::set<std::string> pgns;
    for (const ReceiveEntry& e : Read_RCobDef(conf + "/RCobDef.xml").rows)
        pgns.insert(e.PGN);
    return pgns;
}

// Two learn --into with different logs and a build-images, all at once: each learn adds its
// row or says the configuration is busy and changes nothing; the table ends with the rows of
// every learn that succeeded, and the pair in bin is one build's.
TEST(Concurrency, NoRunLosesAnotherRunsRows) {
    TempDir dir;
    const std::string logA = dir.write("a.log", Log_Of(127250, 1));
    const std::string logB = dir.write("b.log", Log_Of(128267, 2));
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const std::string conf = dir / ("conf" + std::to_string(round));
        Make_Configuration(conf);
        const std::set<std::string> initial = Table_Pgns(conf);
        CliStarted a = test::Start_Cli({"learn", logA, "--into", conf}, dir / "a");
        CliStarted b = test::Start_Cli({"learn", logB, "--into", conf}, dir / "b");
        CliStarted build = test::Start_Cli({"build-images", conf}, dir / "build");
        CliRun ra, rb, rbuild;
        test::Wait_Cli(a, &ra);
        test::Wait_Cli(b, &rb);
        test::Wait_Cli(build, &rbuild);

        std::set<std::string> expected = initial;
        for (const auto& [r, pgn] : {std::pair{&ra, "127250"}, std::pair{&rb, "128267"}}) {
            if (r->status == 0)
                expected.insert(pgn);
            else
                EXPECT_NE(r->err.find("the configuration is busy"), std::string::npos) << r->err;
        }
        EXPECT_EQ(Table_Pgns(conf), expected);
        EXPECT_TRUE(rbuild.status == 0 ||
                    rbuild.err.find("the configuration is busy") != std::string::npos)
            << rbuild.err;
        EXPECT_TRUE(One_Build(Bytes(conf + "/bin/bank.bin"), Bytes(conf + "/bin/bank2.bin")));
        EXPECT_EQ(Litter(conf), std::vector<std::string>{});
    }
}

// A lock held elsewhere makes a writer wait a bounded time, then give up changing nothing.
TEST(Concurrency, HeldLockMeansBusyAndNothingChanged) {
    TempDir dir;
    const std::string conf = dir / "conf";
    Make_Configuration(conf);
    const auto before = State(conf);
    ConfigurationLock held;
    ASSERT_FALSE(held.Acquire(conf));
    for (std::vector<std::string> args :
         {std::vector<std::string>{"build-images", conf},
          std::vector<std::string>{"learn", kBoatLog, "--into", conf}}) {
        CliRun r = test::Run_Cli(args, dir.path());
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_NE(r.err.find(conf + ": the configuration is busy"), std::string::npos) << r.err;
    }
    held.Release();
    EXPECT_EQ(State(conf), before);
}

// Runs of build-images and learn --into ended at random moments by SIGKILL, SIGTERM or SIGINT.
// After each, once an interrupted pair is finished (as the next writer or the start of Update
// Device does), bin holds the old pair or the new one, each file whole, and the table is the old
// one or the new one. The leftovers of a kill or an interrupt (a temporary file) are gone after
// the next run. Bounded in runs and in time.
TEST(CrashConsistency, KilledRunsLeaveOnePairAndNoLitter) {
    TempDir dir;
    const std::string conf = dir / "conf";
    Make_Configuration(conf);
    const std::string log = dir.write("learn.log", Log_Of(127250, 1));
    // Tables of one to four rows, none of them the row the log calls for.
    std::vector<std::string> tables;
    std::vector<ReceiveEntry> rows;
    for (int k = 0; k < 4; ++k) {
        rows.push_back(test::Entry(std::to_string(0x1F800 + k), std::to_string(k), "N", "N", "1",
                                   "8", "row " + std::to_string(k)));
        tables.push_back(RCobDef_Bytes(rows));
    }

    // How long one run takes: the kills fall anywhere in it.
    auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(test::Wait_Cli(test::Start_Cli({"build-images", conf}, dir / "run")), 0);
    const auto runUs = std::max<long>(200, std::chrono::duration_cast<std::chrono::microseconds>(
                                               std::chrono::steady_clock::now() - t0)
                                               .count());

    std::mt19937 rng(40718);
    const int signals[] = {SIGKILL, SIGKILL, SIGKILL, SIGTERM, SIGINT};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(25);
    int runs = 0;
    for (; runs < 300 && std::chrono::steady_clock::now() < deadline; ++runs) {
        SCOPED_TRACE(runs);
        const bool learn = runs % 3 == 2;
        const std::string table = tables[runs % tables.size()];
        ASSERT_FALSE(Write_File_Atomic(conf + "/RCobDef.xml", table));
        const std::string oldBank = Bytes(conf + "/bin/bank.bin");
        const std::string oldBank2 = Bytes(conf + "/bin/bank2.bin");
        image::Images fresh;
        ASSERT_FALSE(image::Build_Images(conf + "/ParGen.xml", conf + "/RCobDef.xml", fresh));

        CliStarted s = learn ? test::Start_Cli({"learn", log, "--into", conf}, dir / "run")
                             : test::Start_Cli({"build-images", conf}, dir / "run");
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % (runUs * 3 / 2)));
        const int sig = signals[rng() % 5];
        ::kill(s.pid, sig);
        const int status = test::Wait_Cli(s);
        ASSERT_NE(status, -2);

        ASSERT_FALSE(image::Finish_Interrupted_Images(conf));
        const std::string bank = Bytes(conf + "/bin/bank.bin");
        const std::string bank2 = Bytes(conf + "/bin/bank2.bin");
        const bool old = bank == oldBank && bank2 == oldBank2;
        const bool now = bank == fresh.bank && bank2 == fresh.bank2;
        EXPECT_TRUE(old || (now && !learn)) << "a pair from two builds";
        ASSERT_TRUE(One_Build(bank, bank2));

        // The table: as it was, or (for learn) its rows and the one learned after them.
        const ReceiveTableRead read = Read_RCobDef(conf + "/RCobDef.xml");
        ASSERT_FALSE(read.error) << read.error->Describe();
        const size_t oldRows = runs % tables.size() + 1;
        const bool added = learn && read.rows.size() == oldRows + 1 &&
                           std::equal(rows.begin(), rows.begin() + oldRows, read.rows.begin());
        EXPECT_TRUE(Bytes(conf + "/RCobDef.xml") == table || added);
    }
    RecordProperty("runs", runs);

    // The next runs, to the end: whatever the kills left is gone.
    ASSERT_FALSE(Write_File_Atomic(conf + "/RCobDef.xml", tables[0]));
    EXPECT_EQ(test::Wait_Cli(test::Start_Cli({"learn", log, "--into", conf}, dir / "run")), 0);
    EXPECT_EQ(test::Wait_Cli(test::Start_Cli({"build-images", conf}, dir / "run")), 0);
    EXPECT_EQ(Litter(conf), std::vector<std::string>{});
}

// ---- The lock whatever the folder's modes and owners

// A writer running as the unprivileged user while the configuration's lock is held: by the test
// (root), by the test with root's umask 077, or by another process of that user. Whatever lock
// files of other users or modes lie about and however the folder's modes are set, the writer
// waits and then says the configuration is busy, changing nothing; once the lock is free it
// writes. A folder the user may not read cannot be locked: the writer refuses, changing nothing.
TEST(LockAcrossUsers, NoWriterSkipsTheLock) {
    enum class Holder { Root, RootUmask077, SameUser, None };
    const struct {
        const char* name;
        std::function<void(const std::string& conf)> setup;
        Holder holder;
        bool buildImages; // else learn --into
        const char* said;
    } cases[] = {
        {"LockFileOfRootMadeWithUmask077", [](const std::string&) {}, Holder::RootUmask077, false,
         "the configuration is busy"},
        {"StaleLockFile0600OfAnotherUser",
         [](const std::string& conf) {
             const int fd = ::open((conf + "/.cf40718.lock").c_str(), O_CREAT | O_WRONLY, 0600);
             ::close(fd);
         },
         Holder::SameUser, false, "the configuration is busy"},
        {"StaleLockFile0000OfAnotherUser",
         [](const std::string& conf) {
             const int fd = ::open((conf + "/.cf40718.lock").c_str(), O_CREAT | O_WRONLY, 0);
             ::close(fd);
         },
         Holder::Root, false, "the configuration is busy"},
        {"FolderNotWritableWhileBinAndHistoryAre",
         [](const std::string& conf) {
             fs::create_directory(conf + "/history");
             for (const char* d : {"/bin", "/history"})
                 fs::permissions(conf + d, fs::perms::all);
             for (const char* f : {"/bin/bank.bin", "/bin/bank2.bin"})
                 fs::permissions(conf + f, fs::perms::owner_read | fs::perms::owner_write |
                                               fs::perms::group_read | fs::perms::group_write |
                                               fs::perms::others_read | fs::perms::others_write);
             fs::permissions(conf, fs::perms::owner_all | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read |
                                       fs::perms::others_exec);
         },
         Holder::SameUser, true, "the configuration is busy"},
        {"FolderNotReadable",
         [](const std::string& conf) {
             fs::permissions(conf, fs::perms::owner_all | fs::perms::others_write |
                                       fs::perms::others_exec | fs::perms::group_write |
                                       fs::perms::group_exec);
         },
         Holder::None, false, "cannot lock the configuration, so nothing was changed: "},
    };
    const std::string learnLog = Log_Of(127250, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only another user is kept out of a folder its owner may read.
        if (c.holder == Holder::None && ::geteuid() != 0) continue;
        TempDir dir;
        const std::string conf = dir / "conf", scratch = dir / "scratch", log = dir / "a.log";
        Make_Configuration(conf);
        dir.write("a.log", learnLog);
        fs::create_directory(scratch);
        for (const std::string& d : {dir.path(), conf, conf + "/bin", scratch})
            fs::permissions(d, fs::perms::all);
        fs::permissions(conf + "/RCobDef.xml", fs::perms::all & ~fs::perms::owner_exec &
                                                   ~fs::perms::group_exec &
                                                   ~fs::perms::others_exec);
        c.setup(conf);
        const auto before = State(conf);
        const std::vector<std::string> args =
            c.buildImages ? std::vector<std::string>{"build-images", conf}
                          : std::vector<std::string>{"learn", log, "--into", conf};
        // The writer's exit status and error; with SameUser, under a lock its user holds.
        auto writer = [&](bool holdFirst) {
            std::string failure;
            const std::string result = test::Run_Unprivileged(
                [&]() -> std::string {
                    ConfigurationLock held;
                    if (holdFirst)
                        if (FileStatus err = held.Acquire(conf)) return "lock: " + err->Describe();
                    CliRun r = test::Run_Cli(args, scratch);
                    return std::to_string(r.status) + "\n" + r.err;
                },
                failure);
            return failure.empty() ? result : "skip: " + failure;
        };

        std::string result;
        {
            ConfigurationLock held;
            if (c.holder == Holder::Root || c.holder == Holder::RootUmask077) {
                const mode_t mask = ::umask(c.holder == Holder::RootUmask077 ? 077 : 022);
                ASSERT_FALSE(held.Acquire(conf));
                ::umask(mask);
            }
            result = writer(c.holder == Holder::SameUser);
        }
        if (result.rfind("skip: ", 0) == 0) GTEST_SKIP() << result;
        EXPECT_EQ(result.substr(0, 2), "1\n") << result;
        EXPECT_NE(result.find(conf + ": " + c.said), std::string::npos) << result;
        EXPECT_EQ(State(conf), before);

        // Free: the same writer writes (a stale lock file is no hindrance).
        if (c.holder == Holder::None) continue;
        result = writer(false);
        EXPECT_EQ(result.substr(0, 2), "0\n") << result;
        if (!c.buildImages) {
            EXPECT_EQ(Table_Pgns(conf).count("127250"), 1u);
        }
        fs::permissions(conf, fs::perms::owner_all);
    }
}

// learn from standard input or a FIFO reads the log before it locks: while the pipe stays open,
// another learn --into adds its rows at once, and the pipe's rows are added to the table as it
// is when the log ends. Both rows are there.
TEST(LockAcrossUsers, LearnFromAPipeLetsOtherWritersThrough) {
    for (const bool fromStdin : {true, false}) {
        SCOPED_TRACE(fromStdin ? "standard input" : "FIFO");
        TempDir dir;
        const std::string conf = dir / "conf";
        Make_Configuration(conf);
        const std::set<std::string> initial = Table_Pgns(conf);
        const std::string fifo = dir / "bus.fifo";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        // Opened for reading and writing, so that neither side waits for the other to open it.
        const int pipe = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(pipe, 0);
        CliStarted fromPipe =
            fromStdin ? test::Start_Cli({"learn", "-", "--into", conf}, dir / "pipe", {"", fifo})
                      : test::Start_Cli({"learn", fifo, "--into", conf}, dir / "pipe");
        const std::string log = Log_Of(128267, 2);
        ASSERT_EQ(::write(pipe, log.data(), log.size()), static_cast<ssize_t>(log.size()));
        // The run has read what was written (and would hold the lock if it took it first).
        int pending = 1;
        for (int i = 0; i < 500 && pending > 0; ++i) {
            ::usleep(10000);
            ASSERT_EQ(::ioctl(pipe, FIONREAD, &pending), 0);
        }
        ASSERT_EQ(pending, 0);

        const std::string other = dir.write("other.log", Log_Of(127250, 1));
        CliRun r = test::Run_Cli({"learn", other, "--into", conf}, dir.path());
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("1 row added"), std::string::npos) << r.out;

        ::close(pipe); // the log ends
        CliRun p;
        EXPECT_EQ(test::Wait_Cli(fromPipe, &p), 0) << p.err;
        EXPECT_NE(p.out.find("1 row added"), std::string::npos) << p.out;
        std::set<std::string> expected = initial;
        expected.insert({"127250", "128267"});
        EXPECT_EQ(Table_Pgns(conf), expected);
    }
}

// learn --into whose standard output is a pipe nobody reads yet: the lock is held for reading,
// adding and writing the table only, never while the output waits for its reader, so a
// build-images beside it is not refused as busy.
TEST(LockAcrossUsers, LearnWithABlockedReaderKeepsNoWriterOut) {
    TempDir dir;
    const std::string conf = dir / "conf";
    Make_Configuration(conf);
    const std::string tableBefore = Bytes(conf + "/RCobDef.xml");
    // Far more proposals than a pipe holds of their lines.
    std::string log;
    for (uint32_t pgn = 0xFF00; pgn <= 0xFFFF; ++pgn)
        for (uint32_t source = 0; source < 8; ++source)
            log += Log_Of(pgn, source);
    const std::string logPath = dir.write("many.log", log);
    const std::string outputs = dir / "learn";
    ASSERT_EQ(::mkfifo((outputs + ".out").c_str(), 0600), 0);
    const int reader = ::open((outputs + ".out").c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    CliStarted learn = test::Start_Cli({"learn", logPath, "--into", conf}, outputs);
    ASSERT_GT(learn.pid, 0);
    // Until the pipe is full (the run waits on its reader) or the table was written.
    for (int i = 0; i < 1000; ++i) {
        int pending = 0;
        ASSERT_EQ(::ioctl(reader, FIONREAD, &pending), 0);
        if (pending >= 60000 || Bytes(conf + "/RCobDef.xml") != tableBefore) break;
        ::usleep(10000);
    }
    const CliRun build = test::Run_Cli({"build-images", conf}, dir.path());
    EXPECT_EQ(build.status, 0) << build.err;
    EXPECT_EQ(build.err.find("busy"), std::string::npos) << build.err;

    // The reader comes: the run prints everything and ends well.
    std::string out;
    int status = 0;
    for (;;) {
        char buf[65536];
        const ssize_t n = ::read(reader, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, static_cast<size_t>(n));
            continue;
        }
        const pid_t done = ::waitpid(learn.pid, &status, WNOHANG);
        if (done == learn.pid) break;
        ::usleep(1000);
    }
    ::close(reader);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(out.find("rows added"), std::string::npos);
    EXPECT_NE(Bytes(conf + "/RCobDef.xml"), tableBefore);
}

// Imports into one new folder at once, by separate processes: the folder is made with its table
// in one step by one of them, and every other finds it there and writes under its lock; none
// fails, the table is one import's whole, and nothing is left beside it.
TEST(Concurrency, ImportsIntoOneNewFolderAllSucceed) {
    TempDir dir;
    constexpr int kRuns = 8;
    std::vector<std::string> csvs;
    for (int k = 0; k < kRuns; ++k)
        csvs.push_back(dir.write("t" + std::to_string(k) + ".csv",
                                 "PGN,Source Address\n127250," + std::to_string(k) + "\n"));
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        const std::string into = dir / ("new" + std::to_string(round));
        std::vector<CliStarted> runs;
        for (int k = 0; k < kRuns; ++k)
            runs.push_back(test::Start_Cli({"table", "--import", csvs[k], "--into", into},
                                           dir / ("run" + std::to_string(k))));
        for (const CliStarted& r : runs) {
            CliRun out;
            EXPECT_EQ(test::Wait_Cli(r, &out), 0) << out.err;
        }
        const ReceiveTableRead read = Read_RCobDef(into + "/RCobDef.xml");
        ASSERT_FALSE(read.error) << read.error->Describe();
        ASSERT_EQ(read.rows.size(), 1u);
        EXPECT_EQ(read.rows[0].PGN, "127250");
        EXPECT_TRUE(fs::is_directory(into + "/bin"));
    }
    EXPECT_EQ(Litter(dir.path()), std::vector<std::string>{});
}

// A restore and a learn --into the same empty folder at once: the restore takes the lock, so
// each either finds the other's work done or refuses; no row a run reported is lost.
TEST(Concurrency, RestoreAndLearnIntoOneFolderLoseNoRow) {
    TempDir dir;
    const std::string conf = dir / "conf";
    Make_Configuration(conf);
    const std::string log = dir.write("a.log", Log_Of(127250, 1));
    const history::RestoredConfiguration restored = history::Restore_Configuration(
        Bytes(conf + "/bin/bank.bin"), Bytes(conf + "/bin/bank2.bin"));
    ASSERT_TRUE(restored.Ok());
    fs::create_directory(dir / "expected");
    dir.write("expected/RCobDef.xml", restored.rCobDef);
    const std::set<std::string> restoredPgns = Table_Pgns(dir / "expected");
    ASSERT_FALSE(restoredPgns.empty());
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        const std::string target = dir / ("t" + std::to_string(round));
        fs::create_directory(target);
        CliStarted restore =
            test::Start_Cli({"restore", conf + "/bin", "--into", target}, dir / "restore");
        CliStarted learn = test::Start_Cli({"learn", log, "--into", target}, dir / "learn");
        CliRun rr, rl;
        test::Wait_Cli(restore, &rr);
        test::Wait_Cli(learn, &rl);
        const std::set<std::string> pgns = Table_Pgns(target);
        if (rl.status == 0) EXPECT_EQ(pgns.count("127250"), 1u) << "the learned row is lost";
        if (rr.status == 0) {
            for (const std::string& p : restoredPgns)
                EXPECT_EQ(pgns.count(p), 1u) << "a restored row is lost: " << p;
        } else {
            EXPECT_TRUE(rr.err.find("not empty") != std::string::npos ||
                        rr.err.find("the configuration is busy") != std::string::npos)
                << rr.err;
        }
    }
}

// ---- Whole or nothing: restores, history entries and readers of an interrupted pair

// The names in `folder`, without the lock file a killed writer may leave.
std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        out.insert(e.path().filename().string());
    return out;
}

// Restores ended at random moments by SIGKILL, SIGTERM or SIGINT, into a folder that is not
// there or is empty: afterwards the folder is as it was or holds the whole configuration. The
// next restore beside it leaves nothing of the killed ones.
TEST(CrashConsistency, KilledRestoresLeaveTheTargetAsItWasOrWhole) {
    TempDir dir;
    const std::string conf = dir / "conf", into = dir / "into";
    Make_Configuration(conf);
    fs::create_directory(into);
    const history::RestoredConfiguration expected = history::Restore_Configuration(
        Bytes(conf + "/bin/bank.bin"), Bytes(conf + "/bin/bank2.bin"));
    ASSERT_TRUE(expected.Ok()) << expected.refusal;
    ASSERT_TRUE(expected.parGen);

    auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(test::Wait_Cli(test::Start_Cli({"restore", conf + "/bin", "--into", into + "/first"},
                                             dir / "run")),
              0);
    const auto runUs = std::max<long>(200, std::chrono::duration_cast<std::chrono::microseconds>(
                                               std::chrono::steady_clock::now() - t0)
                                               .count());
    std::mt19937 rng(24);
    const int signals[] = {SIGKILL, SIGTERM, SIGINT};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int runs = 0;
    for (; runs < 200 && std::chrono::steady_clock::now() < deadline; ++runs) {
        SCOPED_TRACE(runs);
        const std::string target = into + "/t" + std::to_string(runs);
        const bool existed = runs % 2 == 1;
        if (existed) fs::create_directory(target);
        CliStarted s = test::Start_Cli({"restore", conf + "/bin", "--into", target}, dir / "run");
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % (runUs * 3 / 2)));
        ::kill(s.pid, signals[rng() % 3]);
        ASSERT_NE(test::Wait_Cli(s), -2);
        if (!fs::exists(target)) {
            EXPECT_FALSE(existed) << "the empty folder is gone";
            continue;
        }
        const std::set<std::string> names = Names(target);
        if (names.empty() && existed) continue; // as it was
        ASSERT_EQ(names, (std::set<std::string>{"ParGen.xml", "RCobDef.xml", "bin"}))
            << "a half-written configuration";
        EXPECT_EQ(Bytes(target + "/ParGen.xml"), *expected.parGen);
        EXPECT_EQ(Bytes(target + "/RCobDef.xml"), expected.rCobDef);
    }
    RecordProperty("runs", runs);
    ASSERT_EQ(test::Wait_Cli(test::Start_Cli({"restore", conf + "/bin", "--into", into + "/last"},
                                             dir / "run")),
              0);
    EXPECT_EQ(Litter(into), std::vector<std::string>{});
}

// The index of a configuration's history and the folders it names.
std::set<std::string> Indexed(const std::string& conf) {
    std::vector<history::HistoryEntry> entries;
    EXPECT_FALSE(history::Read_History(conf, entries));
    std::set<std::string> out;
    for (const auto& e : entries)
        out.insert(e.folder);
    EXPECT_EQ(out.size(), entries.size());
    return out;
}

std::set<std::string> Entry_Folders(const std::string& conf) {
    std::set<std::string> out;
    for (const std::string& name : Names(conf + "/history"))
        if (name != "index.xml") out.insert(name);
    return out;
}

// build-images of a changed table ended at random moments, each followed by a run to its end:
// then every folder of the history is one the index names, each whole, never more than the
// bound, and the pair in bin one build's.
TEST(CrashConsistency, KilledBuildsLeaveEveryHistoryFolderNamedByTheIndex) {
    TempDir dir;
    const std::string conf = dir / "conf";
    Make_Configuration(conf);
    std::vector<ReceiveEntry> rows;
    std::vector<std::string> tables;
    for (int k = 0; k < 5; ++k) {
        rows.push_back(test::Entry(std::to_string(0x1F800 + k), std::to_string(k)));
        tables.push_back(RCobDef_Bytes(rows));
    }
    auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(test::Wait_Cli(test::Start_Cli({"build-images", conf}, dir / "run")), 0);
    const auto runUs = std::max<long>(200, std::chrono::duration_cast<std::chrono::microseconds>(
                                               std::chrono::steady_clock::now() - t0)
                                               .count());
    std::mt19937 rng(7);
    const int signals[] = {SIGKILL, SIGKILL, SIGTERM, SIGINT};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(25);
    int runs = 0;
    for (; runs < 120 && std::chrono::steady_clock::now() < deadline; ++runs) {
        SCOPED_TRACE(runs);
        ASSERT_FALSE(Write_File_Atomic(conf + "/RCobDef.xml", tables[runs % tables.size()]));
        CliStarted s = test::Start_Cli({"build-images", conf}, dir / "run");
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % (runUs * 3 / 2)));
        ::kill(s.pid, signals[rng() % 4]);
        ASSERT_NE(test::Wait_Cli(s), -2);
        // The next writer, changing the table once more half the time.
        if (runs % 2)
            ASSERT_FALSE(
                Write_File_Atomic(conf + "/RCobDef.xml", tables[(runs + 2) % tables.size()]));
        CliRun next;
        test::Wait_Cli(test::Start_Cli({"build-images", conf}, dir / "next"), &next);
        ASSERT_EQ(next.status, 0) << next.err;
        const std::set<std::string> indexed = Indexed(conf);
        ASSERT_EQ(Entry_Folders(conf), indexed);
        EXPECT_LE(indexed.size(), history::kHistoryLimit);
        for (const std::string& e : indexed)
            ASSERT_TRUE(One_Build(Bytes(conf + "/history/" + e + "/bank.bin"),
                                  Bytes(conf + "/history/" + e + "/bank2.bin")))
                << e;
        ASSERT_TRUE(One_Build(Bytes(conf + "/bin/bank.bin"), Bytes(conf + "/bin/bank2.bin")));
        ASSERT_EQ(Litter(conf), std::vector<std::string>{});
    }
    RecordProperty("runs", runs);
}

// An index the user may not write: each build writes its images, says once that the record was
// not written, and leaves no entry folder behind.
TEST(CrashConsistency, AnUnwritableIndexLeavesNoFolders) {
    TempDir dir;
    const std::string conf = dir / "conf";
    Make_Configuration(conf);
    ASSERT_EQ(test::Run_Cli({"build-images", conf}, dir.path()).status, 0);
    fs::permissions(conf + "/history/index.xml",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    for (const std::string& d : {dir.path(), conf, conf + "/bin", conf + "/history"})
        fs::permissions(d, fs::perms::all);
    for (const char* f : {"/bin/bank.bin", "/bin/bank2.bin", "/RCobDef.xml"})
        fs::permissions(conf + f, fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                                      ~fs::perms::others_exec);
    const std::set<std::string> before = Entry_Folders(conf);
    const std::string scratch = dir / "scratch";
    fs::create_directory(scratch);
    fs::permissions(scratch, fs::perms::all);
    std::string failure;
    const std::string result = test::Run_Unprivileged(
        [&] {
            std::string out;
            for (int k = 0; k < 4; ++k) {
                std::vector<ReceiveEntry> rows{test::Entry(std::to_string(127250 + k))};
                if (Write_File_Atomic(conf + "/RCobDef.xml", RCobDef_Bytes(rows)))
                    return std::string("cannot write the table");
                CliRun r = test::Run_Cli({"build-images", conf}, scratch);
                image::Images fresh;
                image::Build_Images(conf + "/ParGen.xml", conf + "/RCobDef.xml", fresh);
                out += std::to_string(r.status) + " " +
                       std::to_string(std::count(r.err.begin(), r.err.end(), '\n')) + " " +
                       (r.err.find("but not their record") != std::string::npos ? "said" : "-") +
                       " " + (Bytes(conf + "/bin/bank2.bin") == fresh.bank2 ? "new" : "old") + "\n";
            }
            return out;
        },
        failure);
    if (!failure.empty()) GTEST_SKIP() << failure;
    EXPECT_EQ(result, "0 1 said new\n0 1 said new\n0 1 said new\n0 1 said new\n");
    EXPECT_EQ(Entry_Folders(conf), before);
    EXPECT_EQ(Litter(conf), std::vector<std::string>{});
}

// The state a kill between the two renames of the record's way leaves: bank.bin of the new
// pair in place, bank2.bin still the old one beside the new one's temporary file, and the
// record naming both.
void Leave_Interrupted_Pair(const std::string& conf, const image::Images& newer) {
    const std::string bin = fs::absolute(conf).string() + "/bin";
    const std::string bankTemp = bin + "/.bank.bin.~cfabcdef";
    const std::string bank2Temp = bin + "/.bank2.bin.~cfghijkl";
    ASSERT_FALSE(Write_File_Atomic(bin + "/bank.bin", newer.bank));
    ASSERT_FALSE(Write_File_Atomic(bank2Temp, newer.bank2));
    std::string record;
    for (const std::string& p : {bin + "/bank.bin", bankTemp, bin + "/bank2.bin", bank2Temp})
        record += p + '\0';
    ASSERT_FALSE(Write_File_Atomic(bin + "/" + image::kPairRecordFile, record));
}

// Every reader of a configuration's images finishes an interrupted pair before it reads, so it
// never shows two builds as one pair; where it may not write, it says so and names the command
// that finishes the pair.
TEST(Readers, AnInterruptedPairIsFinishedOrSaid) {
    TempDir dir;
    const std::string conf = dir / "conf";
    Make_Configuration(conf);
    ASSERT_FALSE(
        Write_File_Atomic(conf + "/RCobDef.xml",
                          RCobDef_Bytes({test::Entry("127250", "1"), test::Entry("129025", "2")})));
    image::Images newer;
    ASSERT_FALSE(image::Build_Images(conf + "/ParGen.xml", conf + "/RCobDef.xml", newer));
    struct Reader {
        std::vector<std::string> args;
        int status;       // when it may write
        const char* said; // in its output when it may write
        int refused;      // its exit status when it may not
    } const readers[] = {
        {{"check", conf}, 0, "an interrupted write of the images was finished", 0},
        {{"inspect", conf + "/bin/bank2.bin"}, 0, "result: consistent", 1},
        {{"diff", conf, conf + "/bin"}, 0, "", 2},
    };
    for (const Reader& r : readers) {
        SCOPED_TRACE(r.args[0]);
        Leave_Interrupted_Pair(conf, newer);
        const CliRun run = test::Run_Cli(r.args, dir.path());
        EXPECT_EQ(run.status, r.status) << run.out << run.err;
        EXPECT_NE((run.out + run.err).find(r.said), std::string::npos) << run.out << run.err;
        EXPECT_EQ(Bytes(conf + "/bin/bank.bin"), newer.bank);
        EXPECT_EQ(Bytes(conf + "/bin/bank2.bin"), newer.bank2);
        EXPECT_EQ(Litter(conf), std::vector<std::string>{});
    }

    // A user who may not write the folder: the reader says what bin holds.
    const std::string scratch = dir / "scratch";
    fs::create_directory(scratch);
    fs::permissions(scratch, fs::perms::all);
    for (const std::string& d : {dir.path(), conf, conf + "/bin"})
        fs::permissions(d, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    for (const Reader& r : readers) {
        SCOPED_TRACE(r.args[0]);
        Leave_Interrupted_Pair(conf, newer);
        std::string failure;
        const std::string result = test::Run_Unprivileged(
            [&] {
                CliRun run = test::Run_Cli(r.args, scratch);
                return std::to_string(run.status) + "\n" + run.out + run.err;
            },
            failure);
        if (!failure.empty()) GTEST_SKIP() << failure;
        EXPECT_EQ(result.substr(0, 2), std::to_string(r.refused) + "\n") << result;
        EXPECT_NE(result.find(conf + "/bin: holds an interrupted write of the images"),
                  std::string::npos)
            << result;
        EXPECT_NE(result.find("`cf40718 build-images " + conf + "` finishes it"), std::string::npos)
            << result;
        EXPECT_TRUE(File_Exists(conf + "/bin/" + image::kPairRecordFile));
    }
    // The next writer finishes it.
    ASSERT_EQ(test::Run_Cli({"build-images", conf}, dir.path()).status, 0);
    EXPECT_EQ(Bytes(conf + "/bin/bank2.bin"), newer.bank2);
    EXPECT_EQ(Litter(conf), std::vector<std::string>{});
}

// ---- Messages that say what is wrong, and leftovers any writer removes

// check on a configuration the user may not read says that, not that bin holds an interrupted
// write.
TEST(Messages, CheckOnAnUnreadableConfigurationSaysWhy) {
    TempDir dir;
    const std::string conf = dir / "conf";
    Make_Configuration(conf);
    fs::permissions(dir.path(), fs::perms::all);
    fs::permissions(conf, fs::perms::owner_all); // the owner's alone
    const std::string scratch = dir / "scratch";
    fs::create_directory(scratch);
    fs::permissions(scratch, fs::perms::all);
    std::string failure;
    const std::string out = test::Run_Unprivileged(
        [&] {
            const CliRun r = test::Run_Cli({"check", conf}, scratch);
            return std::to_string(r.status) + "\n" + r.out + r.err;
        },
        failure);
    fs::permissions(conf, fs::perms::all);
    if (!failure.empty()) GTEST_SKIP() << failure;
    EXPECT_EQ(out.find("interrupted write"), std::string::npos) << out;
    EXPECT_NE(out.find(std::strerror(EACCES)), std::string::npos) << out;
    EXPECT_NE(out.substr(0, 2), "0\n") << out;
}

// A killed import's temporary file beside RCobDef.xml (this version's or an older one's, named
// with its process id) is removed by the next writer of that configuration, whatever it writes.
TEST(Leftovers, TheNextWriterRemovesAKilledImportsTemporaryFile) {
    const std::vector<std::vector<std::string>> writers = {
        {"build-images", "CONF"},
        {"learn", "LOG", "--into", "CONF"},
    };
    for (const auto& w : writers) {
        SCOPED_TRACE(w[0]);
        TempDir dir;
        const std::string conf = dir / "conf";
        Make_Configuration(conf);
        const std::string log = dir.write("learn.log", Log_Of(127250, 1));
        dir.write("conf/.RCobDef.xml.~cf999999999-abcdef", "<COBID><row");
        dir.write("conf/.RCobDef.xml.~cfAb12Cd", "<COBID>");
        ASSERT_EQ(Litter(conf).size(), 2u);
        std::vector<std::string> args = w;
        for (std::string& a : args)
            a = a == "CONF" ? conf : a == "LOG" ? log : a;
        const CliRun r = test::Run_Cli(args, dir.path());
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(Litter(conf), std::vector<std::string>{});
    }
}

// Gives `root` and everything under it (links themselves) to `user`.
void Give_To(const std::string& root, const test::UserIds& user) {
    ASSERT_EQ(::lchown(root.c_str(), user.uid, user.gid), 0);
    for (const auto& e : fs::recursive_directory_iterator(root))
        ASSERT_EQ(::lchown(e.path().c_str(), user.uid, user.gid), 0) << e.path();
}

// Root writing into an ordinary user's configuration whose file is a link to a root-only file
// elsewhere: every writer refuses the link and says so; the file it leads to is untouched.
TEST(LinksOutOfTheConfiguration, RootNeverWritesThroughALink) {
    const std::optional<test::UserIds> user = test::Unprivileged_User();
    if (::geteuid() != 0 || !user) GTEST_SKIP() << "needs root and an unprivileged user";
    struct Case {
        const char* file; // under the configuration folder, made a link
        std::function<std::string(const std::string& conf, const TempDir& dir)> write;
    } const cases[] = {
        {"RCobDef.xml",
         [](const std::string& conf, const TempDir& dir) {
             const std::string csv = dir.write("t.csv", "PGN,Source Address\n127250,1\n");
             return test::Run_Cli({"table", "--import", csv, "--into", conf}, dir.path()).err;
         }},
        {"ParGen.xml",
         [](const std::string& conf, const TempDir&) {
             const FileStatus err = Write_ParGen({}, conf + "/ParGen.xml");
             return err ? err->Describe() : std::string("written");
         }},
        {"bin/bank2.bin",
         [](const std::string& conf, const TempDir& dir) {
             return test::Run_Cli({"build-images", conf}, dir.path()).err;
         }},
        {"history/index.xml",
         [](const std::string& conf, const TempDir& dir) {
             return test::Run_Cli({"build-images", conf}, dir.path()).err;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir dir;
        const std::string conf = dir / "conf";
        Make_Configuration(conf);
        ASSERT_EQ(test::Run_Cli({"build-images", conf}, dir.path()).status, 0);
        // A table the images do not hold yet, so that every writer has something to write.
        ASSERT_FALSE(
            Write_File_Atomic(conf + "/RCobDef.xml", RCobDef_Bytes({test::Entry("130306", "7")})));
        const std::string secret = dir.write("secret.xml", "<History/>");
        ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
        fs::remove(conf + "/" + c.file);
        fs::create_symlink(secret, conf + "/" + c.file);
        Give_To(conf, *user);
        const std::string said = c.write(conf, dir);
        EXPECT_NE(said.find(conf + "/" + c.file + ": is a symbolic link"), std::string::npos)
            << said;
        EXPECT_EQ(Bytes(secret), "<History/>");
        EXPECT_TRUE(fs::is_symlink(conf + "/" + c.file));
        EXPECT_EQ(Litter(dir.path()), std::vector<std::string>{});
    }
}

// Entries root made in a user's history, which the user's builds cannot remove once they fall
// beyond the bound: said once, naming them, and kept in the index until they are gone; every
// folder of the history is one the index names.
TEST(History, EntriesTheUserCannotRemoveAreSaidAndKept) {
    const std::optional<test::UserIds> user = test::Unprivileged_User();
    if (::geteuid() != 0 || !user) GTEST_SKIP() << "needs root and an unprivileged user";
    TempDir dir;
    const std::string conf = dir / "conf";
    Make_Configuration(conf);
    fs::permissions(dir.path(), fs::perms::all);
    auto table = [&](int k) {
        ASSERT_FALSE(Write_File_Atomic(conf + "/RCobDef.xml",
                                       RCobDef_Bytes({test::Entry(std::to_string(0x1F800 + k))})));
    };
    table(0);
    Give_To(conf, *user);
    const std::string scratch = dir / "scratch";
    fs::create_directory(scratch);
    fs::permissions(scratch, fs::perms::all);
    std::string failure;
    auto userBuilds = [&](int from, int to) {
        return test::Run_Unprivileged(
            [&] {
                std::string out;
                for (int k = from; k < to; ++k) {
                    if (Write_File_Atomic(
                            conf + "/RCobDef.xml",
                            RCobDef_Bytes({test::Entry(std::to_string(0x1F800 + k))})))
                        return std::string("cannot write the table\n");
                    const CliRun r = test::Run_Cli({"build-images", conf}, scratch);
                    if (r.status != 0) return "build " + std::to_string(k) + ": " + r.err;
                    out += r.err;
                }
                return out;
            },
            failure);
    };
    ASSERT_EQ(userBuilds(1, 2), "");
    if (!failure.empty()) GTEST_SKIP() << failure;
    // Two builds by root: their entries are root's.
    std::set<std::string> rootMade;
    for (int k = 2; k < 4; ++k) {
        table(k);
        ::chown((conf + "/RCobDef.xml").c_str(), user->uid, user->gid);
        ASSERT_EQ(test::Run_Cli({"build-images", conf}, dir.path()).status, 0);
        std::vector<history::HistoryEntry> entries;
        ASSERT_FALSE(history::Read_History(conf, entries));
        rootMade.insert(entries.back().folder);
    }
    const std::string said = userBuilds(4, 4 + static_cast<int>(history::kHistoryLimit) + 10);
    // One line for each, by the run that found it beyond the bound.
    ASSERT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
    EXPECT_NE(said.find("cannot be removed by this user"), std::string::npos) << said;
    for (const std::string& name : rootMade) {
        EXPECT_NE(said.find(": " + name + "\n"), std::string::npos) << said;
        EXPECT_EQ(said.find(name), said.rfind(name)) << said;
        EXPECT_TRUE(Indexed(conf).count(name)) << name;
    }
    EXPECT_EQ(Entry_Folders(conf), Indexed(conf));
    // Once the user may remove them, the next build does.
    Give_To(conf, *user);
    EXPECT_EQ(userBuilds(100, 101), "");
    for (const std::string& name : rootMade)
        EXPECT_FALSE(Indexed(conf).count(name)) << name;
    EXPECT_EQ(Entry_Folders(conf), Indexed(conf));
}

} // namespace
} // namespace cf
