// What the writers must never replace, tried as an unprivileged user, and the image pair put in
// place as one after a run cut short.

#include "support/AsUser.h"
#include "support/TempDir.h"

#include "core/fs/AtomicFile.h"
#include "core/fs/ConfigLock.h"
#include "core/fs/TempFiles.h"
#include "core/image/Images.h"
#include "core/workspace/ParGenFile.h"
#include "core/workspace/RCobDefFile.h"
#include "core/workspace/SettingsFile.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace cf {
namespace {

namespace fs = std::filesystem;

struct Stat {
    uid_t uid;
    gid_t gid;
    mode_t mode;
};

Stat Stat_Of(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return Stat{st.st_uid, st.st_gid, st.st_mode & 07777};
}

// Names of the tool's temporary files and pair records left anywhere under `root`.
std::vector<std::string> Litter(const std::string& root) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string name = e.path().filename().string();
        if (Is_Temp_File_Name(name) || name == image::kPairRecordFile) out.push_back(name);
    }
    return out;
}

struct Writer {
    const char* file; // under the configuration folder
    std::function<FileStatus(const std::string& folder)> write;
};

const std::vector<Writer>& Writers() {
    static const std::vector<Writer> w{
        {"ParGen.xml", [](const std::string& f) { return Write_ParGen({}, f + "/ParGen.xml"); }},
        {"RCobDef.xml", [](const std::string& f) { return Write_RCobDef({}, f + "/RCobDef.xml"); }},
        {"Quillmarch.xml",
         [](const std::string& f) {
             AppState st;
             st.AppDir = f;
             return Save_Setting(st);
         }},
        {"bin/bank.bin",
         [](const std::string& f) {
             return image::Write_Images(f, image::Images{"b", "b2"});
         }},
    };
    return w;
}

// A folder the unprivileged user may write, holding files it may not: each writer refuses with
// the system's reason and the old bytes stay; a link to a shared file is refused, the file it
// leads to untouched; a new file gets the umask's.
TEST(WriterSafety, UnprivilegedUserNeverReplacesWhatItMayNotWrite) {
    test::TempDir dir;
    const std::string conf = dir / "conf", shared = dir / "shared";
    fs::create_directories(conf + "/bin");
    fs::create_directories(shared);
    for (const std::string& d : {dir.path(), conf, conf + "/bin", shared})
        fs::permissions(d, fs::perms::all);
    for (const Writer& w : Writers()) {
        dir.write(std::string("conf/") + w.file, "protected");
        fs::permissions(conf + "/" + w.file,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    dir.write("conf/bin/bank2.bin", "old bank2");
    fs::permissions(conf + "/bin/bank2.bin", fs::perms::all & ~fs::perms::owner_exec &
                                                 ~fs::perms::group_exec & ~fs::perms::others_exec);
    dir.write("shared/common.xml", "shared");
    fs::permissions(shared + "/common.xml", static_cast<fs::perms>(0666));
    fs::create_symlink("../shared/common.xml", conf + "/link.xml");

    std::string failure;
    const std::string report = test::Run_Unprivileged(
        [&] {
            std::string out;
            for (const Writer& w : Writers()) {
                FileStatus err = w.write(conf);
                out += std::string(w.file) + ": " + (err ? err->Describe() : "written") + "\n";
            }
            FileStatus through = Write_File_Atomic(conf + "/link.xml", "through the link");
            out += "link: " + (through ? through->Describe() : std::string("written")) + "\n";
            ::umask(027);
            FileStatus fresh = Write_File_Atomic(conf + "/new.xml", "new");
            out += "new: " + (fresh ? fresh->Describe() : std::string("written")) + "\n";
            return out;
        },
        failure);
    if (!failure.empty()) GTEST_SKIP() << failure;

    for (const Writer& w : Writers()) {
        const std::string line = std::string(w.file) + ": " + conf + "/" + w.file +
                                 ": cannot write the file: " + std::strerror(EACCES);
        EXPECT_NE(report.find(line), std::string::npos) << report;
        EXPECT_EQ(dir.read(std::string("conf/") + w.file), "protected") << w.file;
    }
    EXPECT_EQ(dir.read("conf/bin/bank2.bin"), "old bank2"); // the pair is not split
    EXPECT_NE(report.find("link: " + conf + "/link.xml: is a symbolic link"), std::string::npos)
        << report;
    EXPECT_TRUE(fs::is_symlink(conf + "/link.xml"));
    EXPECT_EQ(dir.read("shared/common.xml"), "shared");
    EXPECT_EQ(Stat_Of(shared + "/common.xml").mode, 0666u);
    EXPECT_NE(report.find("new: written"), std::string::npos) << report;
    EXPECT_EQ(Stat_Of(conf + "/new.xml").mode, 0640u);
    EXPECT_EQ(Litter(dir.path()), std::vector<std::string>{});
}

// A replaced file keeps its owner, group and permissions where the system allows it (root may
// give it back to its owner); owner-only permissions stay owner-only.
TEST(WriterSafety, ReplacedFileKeepsOwnerGroupAndMode) {
    test::TempDir dir;
    const std::string path = dir.write("ParGen.xml", "old");
    ::chmod(path.c_str(), 0640);
    const std::optional<test::UserIds> other = test::Unprivileged_User();
    const bool root = ::geteuid() == 0 && other;
    if (root) ASSERT_EQ(::chown(path.c_str(), other->uid, other->gid), 0);
    const Stat before = Stat_Of(path);
    ASSERT_FALSE(Write_ParGen({}, path));
    const Stat after = Stat_Of(path);
    EXPECT_EQ(after.mode, 0640u);
    EXPECT_EQ(after.uid, before.uid);
    EXPECT_EQ(after.gid, before.gid);
    EXPECT_EQ(dir.read("ParGen.xml"), ParGen_Bytes({}));
}

// What is not a regular file is never replaced, and a link is never written through: an image
// that is a link refuses the pair, and neither image is written.
TEST(WriterSafety, OnlyRegularFilesAreReplaced) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        const char* reason;
    } cases[] = {
        {"Folder", [](const std::string& p) { fs::create_directory(p); }, "is a folder"},
        {"Fifo", [](const std::string& p) { ::mkfifo(p.c_str(), 0666); }, "is a FIFO"},
        {"LinkToDevice", [](const std::string& p) { fs::create_symlink("/dev/null", p); },
         "is a symbolic link to a character device"},
        {"LinkToFolder", [](const std::string& p) { fs::create_symlink("/tmp", p); },
         "is a symbolic link to a folder"},
        {"BrokenLink", [](const std::string& p) { fs::create_symlink("nowhere", p); },
         "is a symbolic link to a file that does not exist"},
        {"LinkLoop", [](const std::string& p) { fs::create_symlink(p, p); }, std::strerror(ELOOP)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const std::string path = dir / "RCobDef.xml";
        c.make(path);
        FileStatus err = Write_RCobDef({}, path);
        ASSERT_TRUE(err);
        EXPECT_EQ(err->path, path);
        EXPECT_NE(err->message.find(c.reason), std::string::npos) << err->message;
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(path)));
        EXPECT_EQ(Litter(dir.path()), std::vector<std::string>{});
    }

    test::TempDir dir;
    fs::create_directories(dir / "conf/bin");
    dir.write("shared.bin", "old");
    fs::create_symlink("../../shared.bin", dir / "conf/bin/bank2.bin");
    dir.write("conf/bin/bank.bin", "old bank");
    FileStatus err = image::Write_Images(dir / "conf", image::Images{"bank", "bank2"});
    ASSERT_TRUE(err);
    EXPECT_NE(err->message.find("is a symbolic link"), std::string::npos) << err->message;
    EXPECT_TRUE(fs::is_symlink(dir / "conf/bin/bank2.bin"));
    EXPECT_EQ(dir.read("shared.bin"), "old");
    EXPECT_EQ(dir.read("conf/bin/bank.bin"), "old bank");
    EXPECT_EQ(Litter(dir.path()), std::vector<std::string>{});
}

// A pair cut short after its record was left is finished by the next writer (or the start of
// Update Device); cut short before, the new files are stale temporary files the next holder of
// the lock removes, and the old pair stays.
TEST(WriterSafety, InterruptedPairIsFinishedOrLeftOld) {
    test::TempDir dir;
    const std::string bin = dir / "bin";
    fs::create_directories(bin);
    dir.write("bin/bank.bin", "old bank");
    dir.write("bin/bank2.bin", "old bank2");
    // A writer killed between the two renames: bank.bin is new, bank2.bin's new file waits.
    const std::string t1 = bin + "/.bank.bin.~cfaaaaaa";
    const std::string t2 = bin + "/.bank2.bin.~cfbbbbbb";
    dir.write("bin/bank.bin", "new bank");
    dir.write("bin/.bank2.bin.~cfbbbbbb", "new bank2");
    std::string record =
        bin + "/bank.bin" + '\0' + t1 + '\0' + bin + "/bank2.bin" + '\0' + t2 + '\0';
    dir.write(std::string("bin/") + image::kPairRecordFile, record);
    ASSERT_FALSE(image::Finish_Interrupted_Images(dir.path()));
    EXPECT_EQ(dir.read("bin/bank.bin"), "new bank");
    EXPECT_EQ(dir.read("bin/bank2.bin"), "new bank2");
    EXPECT_EQ(Litter(dir.path()), std::vector<std::string>{});

    // Killed before the record: the old pair stays; the next holder of the lock removes the
    // leftovers, in the configuration folder and in bin, and nothing else.
    dir.write("bin/.bank.bin.~cfcccccc", "partial");
    dir.write(".RCobDef.xml.~cfdddddd", "a killed import's table");
    dir.write("bin/.notes.~cf", "not a temporary name of ours");
    ASSERT_FALSE(image::Finish_Interrupted_Images(dir.path()));
    EXPECT_EQ(dir.read("bin/bank2.bin"), "new bank2");
    {
        ConfigurationLock lock;
        ASSERT_FALSE(lock.Acquire(dir.path()));
        ASSERT_FALSE(image::Write_Images(dir.path(), image::Images{"third", "third2"}));
    }
    EXPECT_EQ(dir.read("bin/bank.bin"), "third");
    EXPECT_EQ(dir.read("bin/bank2.bin"), "third2");
    EXPECT_EQ(Litter(dir.path()), std::vector<std::string>{});
    EXPECT_EQ(dir.read("bin/.notes.~cf"), "not a temporary name of ours");
}

// Update Device: the lock first (busy, nothing changed, while another writer holds it), then
// an interrupted pair is finished even when the build itself then fails.
TEST(WriterSafety, UpdateImagesTakesTheLockAndFinishesAnInterruptedPair) {
    test::TempDir dir;
    fs::create_directories(dir / "bin");
    // Held by another writer from before the interrupted pair was left.
    auto held = std::make_unique<ConfigurationLock>();
    ASSERT_FALSE(held->Acquire(dir.path()));
    dir.write("bin/bank.bin", "old bank");
    dir.write("bin/bank2.bin", "old bank2");
    dir.write("RCobDef.xml", "<COBID><row PGN=\"abc\"/></COBID>");
    const std::string temp = dir / "bin/.bank2.bin.~cfeeeeee";
    dir.write("bin/.bank2.bin.~cfeeeeee", "new bank2");
    dir.write(std::string("bin/") + image::kPairRecordFile,
              dir / "bin/bank.bin" + '\0' + dir / "bin/.bank.bin.~cfffffff" + '\0' +
                  dir / "bin/bank2.bin" + '\0' + temp + '\0');
    AppState st;
    st.ProjectDir = dir.path();
    st.ParGenFile = dir / "ParGen.xml";
    st.RCobDefFile = dir / "RCobDef.xml";
    image::Images out;
    {
        FileStatus err = image::Update_Images(st, out);
        ASSERT_TRUE(err);
        EXPECT_NE(err->message.find("the configuration is busy"), std::string::npos);
        EXPECT_EQ(dir.read("bin/bank2.bin"), "old bank2");
    }
    held.reset();
    FileStatus err = image::Update_Images(st, out);
    ASSERT_TRUE(err);
    EXPECT_EQ(err->path, dir / "RCobDef.xml");
    EXPECT_EQ(dir.read("bin/bank2.bin"), "new bank2");
    EXPECT_EQ(Litter(dir.path()), std::vector<std::string>{});
}

} // namespace
} // namespace cf
