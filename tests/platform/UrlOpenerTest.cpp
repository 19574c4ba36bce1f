/*
 * Checks which addresses may be handed to the desktop's opener and how the opener process is
 * started, watched and collected. Scripts in a temporary folder take the opener's place and leave
 * files as proof that they ran. Open answers true as soon as the opener has started, so what
 * follows is awaited with `eventually`. A failure reaches the callback either before Open returns
 * or later from a waiting thread, in which case a mutex guards the shared text.
 */
#include "platform/UrlOpener.h"

#include "support/TempDir.h"

#include <chrono>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace cf::platform {

namespace {

using namespace std::chrono_literals;

// Waits up to five seconds for `pred`.
template <class Pred> bool eventually(Pred pred) {
    for (auto end = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(10ms))
        if (pred()) return true;
    // One last look after the deadline, for a change that came during the final sleep. `pred` is
    // called many times, so it must bear repeating.
    return pred();
}

// Children of this process that have ended and not been collected.
int zombieChildren() {
    int count = 0;
    DIR* proc = ::opendir("/proc");
    if (!proc) return 0;
    while (dirent* e = ::readdir(proc)) {
        if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
        std::ifstream in(std::string("/proc/") + e->d_name + "/stat");
        std::string line;
        std::getline(in, line);
        // The line reads "pid (name) state ppid ...", and the name may itself hold blanks and
        // brackets, so the fields are counted from the last bracket. From "42 (a (b)) Z 7" the
        // rest is "Z 7". A process that vanished before its file was read gives an empty line and
        // is skipped.
        auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        long ppid = 0;
        rest >> state >> ppid;
        if (ppid == ::getpid() && state == 'Z') ++count;
    }
    ::closedir(proc);
    return count;
}

} // namespace

TEST(UrlOpener, AcceptsOnlyPlainWebAddresses) {
    // The scheme may be in either case, and shell characters are allowed because the address is
    // never given to a shell. A file address has to lead to an HTML page.
    for (const char* ok : {"http://www.quillmarch.example/HOME/default.asp?frompg=CF40718",
                           "HTTPS://host/a#frag", "http://h/?a=1&b=$(x);c|d`e`",
                           "file:///opt/CF40718/guide/index.html", "FILE:///a%20b/Guide.HTML"})
        EXPECT_TRUE(Is_Openable_Url(ok)) << ok;
    // Refused are addresses without a host, local files other than named HTML pages, other
    // schemes, blanks and control characters, and words with a leading dash, which the opener
    // would take for options.
    for (const char* bad :
         {"", "http://", "https://", "file:///etc/passwd", "file:///.html", "file:///a/run.desktop",
          "file://host/a.html", "file:///a b.html", "-h", "--help", "javascript:alert(1)",
          "ftp://host/", "http://a b", "http://a\nb", "http://a\tb", "http://a\x7f", " http://a",
          "www.example.org"})
        EXPECT_FALSE(Is_Openable_Url(bad)) << bad;
}

TEST(UrlOpener, StartsTheOpenerWithTheAddressAsOneArgumentAndLeavesNoZombie) {
    test::TempDir dir;
    std::string out = dir / "args.txt";
    // The script writes to a temporary name and renames it, so once the file exists under its
    // final name its content is complete. printf repeats its format for every argument: the count
    // comes first, then each argument, each followed by a bar.
    std::string script =
        dir.write("opener.sh", "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"" + out +
                                   ".tmp\"\nmv \"" + out + ".tmp\" \"" + out + "\"\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);

    XdgUrlOpener opener(script);
    // Were a shell to read this address, the part in $( ) would create the file pwned.
    std::string url = "http://h/x?a=1&b=$(id>" + dir.path() + "/pwned);c`id`";
    ASSERT_TRUE(opener.Open(url, {}));
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(out); }));
    EXPECT_EQ(dir.read("args.txt"), "1|" + url + "|");
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
    EXPECT_TRUE(eventually([] { return zombieChildren() == 0; }));
}

TEST(UrlOpener, RefusesBadAddressesAndMissingPrograms) {
    test::TempDir dir;
    std::string out = dir / "ran";
    std::string script = dir.write("opener.sh", "#!/bin/sh\ntouch \"" + out + "\"\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    XdgUrlOpener opener(script);
    std::vector<std::string> reasons;
    auto failed = [&](const std::string& r) { reasons.push_back(r); };
    EXPECT_FALSE(opener.Open("file:///etc/passwd", failed));
    EXPECT_FALSE(opener.Open("--version", failed));
    // Gives an opener started by mistake the time to leave its file; without the pause the check
    // below could pass too early.
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(reasons.size(), 2u);

    XdgUrlOpener missing(dir / "no-such-opener");
    EXPECT_FALSE(missing.Open("http://host/", failed));
    // Checked without waiting, so a program that cannot be started must be reported before Open
    // returns.
    ASSERT_EQ(reasons.size(), 3u);
    EXPECT_NE(reasons[2].find("no-such-opener"), std::string::npos) << reasons[2];
    EXPECT_TRUE(eventually([] { return zombieChildren() == 0; }));
}

// xdg-open without a browser to start ends with a non-zero status: that is a failure too, told
// from the thread that waits for it.
TEST(UrlOpener, AnOpenerThatFindsNoBrowserIsReported) {
    test::TempDir dir;
    std::string script = dir.write("opener.sh", "#!/bin/sh\nexit 3\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    XdgUrlOpener opener(script);
    std::mutex m;
    std::string reason;
    // Open succeeds here because the script does start; only its exit status, known later, makes
    // this a failure.
    ASSERT_TRUE(opener.Open("http://host/", [&](const std::string& r) {
        std::lock_guard<std::mutex> lock(m);
        reason = r;
    }));
    // The lock is taken afresh for each look and released between them, so the callback can get in
    // to store the reason.
    ASSERT_TRUE(eventually([&] {
        std::lock_guard<std::mutex> lock(m);
        return !reason.empty();
    }));
    std::lock_guard<std::mutex> lock(m);
    EXPECT_NE(reason.find("exit status 3"), std::string::npos) << reason;
}

} // namespace cf::platform
