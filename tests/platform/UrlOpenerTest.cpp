#include "platform/UrlOpener.h"

#include "core/workspace/TempDir.h"

#include <chrono>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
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
    for (const char* ok : {"http://www.quillmarch.example/HOME/default.asp?frompg=CF40718",
                           "HTTPS://host/a#frag", "http://h/?a=1&b=$(x);c|d`e`",
                           "file:///opt/CF40718/guide/index.html", "FILE:///a%20b/Guide.HTML"})
        EXPECT_TRUE(Is_Openable_Url(ok)) << ok;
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
    std::string script =
        dir.write("opener.sh", "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"" + out +
                                   ".tmp\"\nmv \"" + out + ".tmp\" \"" + out + "\"\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);

    XdgUrlOpener opener(script);
    std::string url = "http://h/x?a=1&b=$(id>" + dir.path() + "/pwned);c`id`";
    ASSERT_TRUE(opener.Open(url));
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
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    EXPECT_FALSE(opener.Open("--version"));
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(std::filesystem::exists(out));

    XdgUrlOpener missing(dir / "no-such-opener");
    EXPECT_FALSE(missing.Open("http://host/"));
    EXPECT_TRUE(eventually([] { return zombieChildren() == 0; }));
}

} // namespace cf::platform
