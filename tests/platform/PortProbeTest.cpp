#include "platform/PortProbe.h"

#include "support/AsUser.h"
#include "support/TempDir.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cf::platform {
namespace {

namespace fs = std::filesystem;

// A pseudo-terminal pair; its slave stands in for a serial port.
struct Pty {
    Pty() {
        char name[256];
        if (::openpty(&master, &slave, name, nullptr, nullptr) == 0) path = name;
        ::close(slave); // the slave stays present while the master is open
        slave = -1;
    }
    ~Pty() {
        if (slave >= 0) ::close(slave);
        if (master >= 0) ::close(master);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;
    int master = -1, slave = -1;
    std::string path;
};

void link(const std::string& target, const std::string& at) {
    fs::create_symlink(target, at);
}

TEST(PortProbe, ListsDosDevicesPortsInNumberOrder) {
    test::TempDir dir;
    fs::create_directories(dir / "dosdevices");
    Pty com1, com2, com10, com12, com256, com257, locked;
    for (Pty* p : {&com1, &com2, &com10, &com12, &com256, &com257, &locked})
        ASSERT_FALSE(p->path.empty()) << "openpty failed";

    // COM12 is held open by another program meanwhile.
    com12.slave = ::open(com12.path.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(com12.slave, 0);
    // A port that fails to open for a reason other than being held is left out.
    int lock = 1;
    ASSERT_EQ(::ioctl(locked.master, TIOCSPTLCK, &lock), 0);

    std::string dd = dir / "dosdevices";
    link(com1.path, dd + "/com1");
    link(com2.path, dd + "/com2");
    link(com10.path, dd + "/com10");
    link(com12.path, dd + "/com12");
    link(com256.path, dd + "/com256");
    link(com257.path, dd + "/com257"); // beyond the last port probed
    link(locked.path, dd + "/com5");
    link(dir / "gone", dd + "/com6"); // a link to nothing
    dir.write("plain", "x");
    link(dir / "plain", dd + "/com7"); // not a device
    dir.write("dosdevices/com9", "");  // a plain file

    LinuxPortProbe probe(dd, dir / "no-dev");
    EXPECT_EQ(probe.Device_For(3), dd + "/com3");
    EXPECT_EQ(probe.Enum_Ports(), (std::vector<int>{1, 2, 10, 12, 256}));

    // Listing changed nothing: the held port still works for its holder.
    EXPECT_EQ(::write(com12.slave, "ok", 2), 2);
}

TEST(PortProbe, WithoutDosDevicesComNIsTtySnMinusOne) {
    test::TempDir dir;
    fs::create_directories(dir / "dev");
    Pty a, b;
    ASSERT_FALSE(a.path.empty());
    ASSERT_FALSE(b.path.empty());
    link(a.path, dir / "dev/ttyS0");
    link(b.path, dir / "dev/ttyS3");

    LinuxPortProbe probe(dir / "no-such-folder", dir / "dev");
    EXPECT_EQ(probe.Device_For(1), dir / "dev/ttyS0");
    EXPECT_EQ(probe.Device_For(256), dir / "dev/ttyS255");
    EXPECT_EQ(probe.Enum_Ports(), (std::vector<int>{1, 4}));
}

// A port whose permissions shut this user out is listed, marked as denied; the others are not.
TEST(PortProbe, PortsThisUserMayNotOpenAreMarked) {
    test::TempDir dir;
    fs::create_directories(dir / "dosdevices");
    Pty open, shut;
    ASSERT_FALSE(open.path.empty());
    ASSERT_FALSE(shut.path.empty());
    // A terminal of the tests' own user, read-write for everyone, and one for its owner only.
    ASSERT_EQ(::chmod(open.path.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(shut.path.c_str(), 0600), 0);
    link(open.path, dir / "dosdevices/com1");
    link(shut.path, dir / "dosdevices/com2");
    fs::permissions(dir.path(), fs::perms::all);
    fs::permissions(dir / "dosdevices", fs::perms::all);

    std::string failure;
    const std::string listed = test::Run_Unprivileged(
        [&] {
            std::string out;
            for (const SerialPort& p :
                 LinuxPortProbe(dir / "dosdevices", dir / "no-dev").List_Ports())
                out += Com_Name(p.com) + (p.denied ? " denied;" : " open;");
            return out;
        },
        failure);
    if (!failure.empty()) GTEST_SKIP() << failure;
    if (::geteuid() != 0) GTEST_SKIP() << "the owner may open both"; // no other user to be
    EXPECT_EQ(listed, "COM1 open;COM2 denied;");
    EXPECT_FALSE(Port_Denied(open.path)); // root opens everything
    EXPECT_FALSE(Port_Denied(dir / "no-such-port"));
}

// USB serial adapters: pseudo-terminals linked under the names the kernel gives adapters.
TEST(PortProbe, UsbAdaptersAreListedAndGivenTheFirstFreeComName) {
    test::TempDir dir;
    fs::create_directories(dir / "dev");
    fs::create_directories(dir / "prefix/dosdevices");
    Pty plain, usb0, usb10, acm1, notAdapter, absent;
    for (Pty* p : {&plain, &usb0, &usb10, &acm1, &notAdapter, &absent})
        ASSERT_FALSE(p->path.empty()) << "openpty failed";
    std::string dev = dir / "dev", dd = dir / "prefix/dosdevices";
    link(usb0.path, dev + "/ttyUSB0");
    link(usb10.path, dev + "/ttyUSB10");
    link(acm1.path, dev + "/ttyACM1");
    link(notAdapter.path, dev + "/ttyUSBx"); // not a name an adapter gets
    link(dir / "gone", dev + "/ttyUSB2");    // an adapter unplugged
    link(plain.path, dd + "/com1");
    link(dev + "/ttyUSB0", dd + "/com3"); // a COM name the prefix already gives
    link(dir / "gone", dd + "/com2");     // taken, though it leads nowhere

    LinuxPortProbe probe(dd, dev);
    EXPECT_EQ(probe.Usb_Adapters(),
              (std::vector<std::string>{dev + "/ttyACM1", dev + "/ttyUSB0", dev + "/ttyUSB10"}));
    EXPECT_EQ(probe.List_Ports(),
              (std::vector<SerialPort>{
                  {1, ""}, {3, dev + "/ttyUSB0"}, {0, dev + "/ttyACM1"}, {0, dev + "/ttyUSB10"}}));

    // Named at the first number no entry holds: 4, then 5.
    ComLink a = probe.Name_Adapter(dev + "/ttyACM1");
    ASSERT_EQ(a.outcome, ComLink::Outcome::Made) << a.error;
    EXPECT_EQ(a.com, 4);
    EXPECT_EQ(a.link, dd + "/com4");
    EXPECT_EQ(fs::read_symlink(dd + "/com4"), dev + "/ttyACM1");
    EXPECT_EQ(probe.Name_Adapter(dev + "/ttyUSB10").com, 5);
    EXPECT_EQ(probe.List_Ports(),
              (std::vector<SerialPort>{
                  {1, ""}, {3, dev + "/ttyUSB0"}, {4, dev + "/ttyACM1"}, {5, dev + "/ttyUSB10"}}));
}

TEST(PortProbe, WithoutAPrefixNoComNameIsMade) {
    test::TempDir dir;
    fs::create_directories(dir / "dev");
    Pty usb;
    ASSERT_FALSE(usb.path.empty());
    link(usb.path, dir / "dev/ttyUSB0");
    LinuxPortProbe probe(dir / "wine/dosdevices", dir / "dev");
    EXPECT_EQ(probe.List_Ports(), (std::vector<SerialPort>{{0, dir / "dev/ttyUSB0"}}));
    ComLink r = probe.Name_Adapter(dir / "dev/ttyUSB0");
    EXPECT_EQ(r.outcome, ComLink::Outcome::NoPrefix);
    EXPECT_EQ(r.prefix, dir / "wine");
    EXPECT_FALSE(fs::exists(dir / "wine")); // no half prefix made
}

TEST(PortProbe, EmptyFolderListsNothing) {
    test::TempDir dir;
    fs::create_directories(dir / "dosdevices");
    LinuxPortProbe probe(dir / "dosdevices", dir / "dev");
    EXPECT_TRUE(probe.Enum_Ports().empty());
}

} // namespace
} // namespace cf::platform
