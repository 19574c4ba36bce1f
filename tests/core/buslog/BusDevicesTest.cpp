/*
 * Checks the decoding of a device's 64-bit name and the way a scan of a log ties addresses, names
 * and traffic together. The decoding tests compare a table of names with fields worked out by
 * hand. The scan tests build log lines with the support helpers, pass them through one feeding
 * function and then ask the scan by address, by name or for its whole device list. The order of
 * the lines matters, because a claim changes who holds an address and so whose traffic the later
 * frames are.
 */
#include "core/buslog/BusDevices.h"
#include "support/N2kLines.h"

#include <gtest/gtest.h>
#include <sstream>

namespace cf {
namespace {

using test::Claim_Line;
using test::Fast_Packet_Lines;
using test::Frame_Line;

// Splits the text at its newlines, so a test can join the output of several line helpers with +
// and feed it in one call. The scan sees the lines in that order.
void feed(BusDeviceScan& scan, const std::string& lines) {
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);)
        scan.Add_Line(line);
}

// One name and the fields expected from it. The label becomes part of the test's name, so it must
// be unique and hold just letters and digits.
struct NameCase {
    const char* label;
    uint64_t raw;
    uint32_t unique;
    uint16_t maker;
    const char* makerName;
    int instance, function, deviceClass;
    const char* className;
    int system, industry;
    const char* industryName;
    bool arbitrary;
};

class DeviceNameDecoding : public ::testing::TestWithParam<NameCase> {};

// Each value worked out by hand from the 64 bits: unique number bits 0-20, maker 21-31, instance
// 32-39 (lower 3, upper 5), function 40-47, spare 48, class 49-55, system 56-59, industry 60-62,
// arbitrary address capable 63.
TEST_P(DeviceNameDecoding, EveryFieldFromTheEightBytes) {
    const NameCase& c = GetParam();
    const std::vector<uint8_t> bytes = test::Name_Bytes(c.raw);
    // The fixed-size span does not check its length at run time: the vector must hold at least 8
    // bytes.
    const DeviceName n = Decode_Device_Name(std::span<const uint8_t, 8>(bytes.data(), 8));
    EXPECT_EQ(n.raw, c.raw);
    EXPECT_EQ(n.uniqueNumber, c.unique);
    EXPECT_EQ(n.manufacturerCode, c.maker);
    EXPECT_EQ(n.manufacturer, c.makerName);
    EXPECT_EQ(n.deviceInstance, c.instance);
    EXPECT_EQ(n.deviceFunction, c.function);
    EXPECT_EQ(n.deviceClass, c.deviceClass);
    EXPECT_EQ(n.deviceClassName, c.className);
    EXPECT_EQ(n.systemInstance, c.system);
    EXPECT_EQ(n.industryGroup, c.industry);
    EXPECT_EQ(n.industryGroupName, c.industryName);
    EXPECT_EQ(n.arbitraryAddressCapable, c.arbitrary);
}

// The first name traced: the low 32 bits are 10E3B99F, whose lower 21 bits give 03B99F = 244127
// and whose upper 11 give 135. Then instance 00, function 82 = 130, class 78 shifted right past
// the spare bit = 60, and top byte C0 = system 0, industry 4, arbitrary address bit set. Codes
// without a known text expect an empty one.
INSTANTIATE_TEST_SUITE_P(
    Names, DeviceNameDecoding,
    ::testing::Values(
        NameCase{"Dst200", 0xC078820010E3B99FULL, 244127, 135, "Airmar", 0, 130, 60, "Navigation",
                 0, 4, "Marine", true},
        NameCase{"AllZero", 0, 0, 0, "", 0, 0, 0, "Reserved for 2000 Use", 0, 0, "Global", false},
        NameCase{"AllOnes", ~0ULL, 2097151, 2047, "", 255, 255, 127, "", 15, 7, "", true},
        // The spare bit alone, then each field's lowest bit alone.
        NameCase{"SpareOnly", 1ULL << 48, 0, 0, "", 0, 0, 0, "Reserved for 2000 Use", 0, 0,
                 "Global", false},
        NameCase{"LowestBits",
                 1ULL | 1ULL << 21 | 1ULL << 32 | 1ULL << 40 | 1ULL << 49 | 1ULL << 56 | 1ULL << 60,
                 1, 1, "", 1, 1, 1, "", 1, 1, "Highway", false},
        // The instance's upper five bits alone, and the lower three alone.
        NameCase{"InstanceUpper", 0x1FULL << 35, 0, 0, "", 248, 0, 0, "Reserved for 2000 Use", 0, 0,
                 "Global", false},
        NameCase{"InstanceLower", 0x7ULL << 32, 0, 0, "", 7, 0, 0, "Reserved for 2000 Use", 0, 0,
                 "Global", false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(DeviceName, HexBothWays) {
    EXPECT_EQ(Device_Name_Hex(0xC078820010E3B99FULL), "C078820010E3B99F");
    EXPECT_EQ(Device_Name_Hex(1), "0000000000000001");
    EXPECT_EQ(Parse_Device_Name("c078820010e3b99f"), 0xC078820010E3B99FULL);
    // Fifteen digits are refused rather than padded; the next case has the right length but a
    // digit that is not hexadecimal.
    EXPECT_FALSE(Parse_Device_Name("C078820010E3B99"));
    EXPECT_FALSE(Parse_Device_Name("C078820010E3B99G"));
}

TEST(BusDeviceScan, ProductAndConfigurationInformationFromFastPackets) {
    // Three strings in message order. The empty one in the middle must not let the third slip into
    // its place.
    std::vector<uint8_t> config;
    test::Put_Lau(config, "Mast head");
    test::Put_Lau(config, "");
    test::Put_Lau(config, "Airmar Technology");
    BusDeviceScan scan;
    feed(scan, test::Dst200_Lines(0, 35) + Fast_Packet_Lines(0.5, 126998, 35, config, 3) +
                   Frame_Line(59.8, 128267, 35, {1, 2, 3, 4, 5, 6, 7, 8}));
    const std::vector<BusDevice> devices = scan.Devices();
    ASSERT_EQ(devices.size(), 1u);
    const BusDevice& d = devices[0];
    EXPECT_EQ(d.address, 35);
    ASSERT_TRUE(d.name && d.product && d.config);
    EXPECT_EQ(d.Label(), "Airmar DST200");
    EXPECT_DOUBLE_EQ(*d.product->nmea2000Version, 1.3);
    EXPECT_EQ(d.product->productCode, 14367);
    EXPECT_EQ(d.product->softwareVersion, "1.004,1.022");
    EXPECT_EQ(d.product->modelVersion, "44-127-1-03,HW9,OEM0");
    EXPECT_EQ(d.product->serialCode, "2482191");
    EXPECT_EQ(d.product->certificationLevel, "Level B");
    EXPECT_EQ(d.product->loadEquivalency, 4);
    EXPECT_EQ(d.config->installation1, "Mast head");
    EXPECT_EQ(d.config->installation2, "");
    EXPECT_EQ(d.config->manufacturerInfo, "Airmar Technology");
    // Ascending, each PGN once, although the product information alone takes many frames. The
    // claim and the information messages count as traffic too.
    EXPECT_EQ(d.pgns, (std::vector<uint32_t>{60928, 126996, 126998, 128267}));
    EXPECT_TRUE(d.timed);
    EXPECT_EQ(d.firstUs, 0);
    EXPECT_EQ(d.lastUs, 59800000);
}

TEST(BusDeviceScan, ProductInformationCutShortIsNotAvailable) {
    std::vector<uint8_t> info = test::Product_Info(0xFFFF, 0xFFFF, "", "", "", "", 0xFF, 0xFF);
    // Of the 134 bytes, 40 keep the two leading numbers, the first 32-byte string and 4 bytes of
    // the software version. The numbers are there but hold FFFF, "not available", so both ways of
    // lacking a value must end as an empty field in a product that exists.
    info.resize(40); // a bad sender: the fields past its length are missing
    BusDeviceScan scan;
    feed(scan, Fast_Packet_Lines(0, 126996, 9, info));
    const BusDevice* d = scan.Device_At(9);
    ASSERT_TRUE(d && d->product);
    EXPECT_FALSE(d->product->nmea2000Version);
    EXPECT_FALSE(d->product->productCode);
    EXPECT_FALSE(d->product->softwareVersion);
    EXPECT_FALSE(d->product->certificationLevel);
    EXPECT_FALSE(d->name);
}

// The two names share their upper 32 bits and differ in unique number and maker, 1 and 1 against 2
// and 2.
constexpr uint64_t kGps = 0xA0A0A0A000200001ULL;
constexpr uint64_t kOther = 0xA0A0A0A000400002ULL;
const std::vector<uint8_t> kEight{1, 2, 3, 4, 5, 6, 7, 8};

// The name is the identity, not the address: two claims and two addresses still make one device,
// and the address it left has no holder.
TEST(BusDeviceScan, ClaimAtANewAddressIsAMove) {
    BusDeviceScan scan;
    feed(scan, Claim_Line(0, 35, kGps) + Frame_Line(1, 129025, 35, kEight) +
                   Claim_Line(2, 36, kGps) + Frame_Line(3, 129025, 36, kEight));
    EXPECT_EQ(scan.Address_Of(kGps), 36);
    EXPECT_FALSE(scan.Holder_Of(35));
    const std::vector<BusDevice> devices = scan.Devices();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].address, 36);
    EXPECT_EQ(devices[0].movedFrom, std::vector<int>{35});
}

TEST(BusDeviceScan, TwoDevicesSwapAddresses) {
    BusDeviceScan scan;
    // At 5 s the GPS takes 11 from the other device, which is without an address until its own
    // claim of 10 at 5.1 s. Its move from 11 must be recorded all the same.
    feed(scan, Claim_Line(0, 10, kGps) + Claim_Line(0, 11, kOther) + Claim_Line(5, 11, kGps) +
                   Claim_Line(5.1, 10, kOther) + Frame_Line(6, 129025, 11, kEight));
    EXPECT_EQ(scan.Address_Of(kGps), 11);
    EXPECT_EQ(scan.Address_Of(kOther), 10);
    const BusDevice* gps = scan.Device_At(11);
    ASSERT_TRUE(gps && gps->name);
    EXPECT_EQ(gps->name->raw, kGps);
    EXPECT_EQ(gps->movedFrom, std::vector<int>{10});
    EXPECT_EQ(gps->pgns, (std::vector<uint32_t>{60928, 129025})); // the frame at 11 is the GPS's
    EXPECT_EQ(scan.Device_At(10)->movedFrom, std::vector<int>{11});
}

TEST(BusDeviceScan, DeviceReplacedAtTheSameAddress) {
    BusDeviceScan scan;
    feed(scan, Claim_Line(0, 20, kGps) + Claim_Line(9, 20, kOther));
    EXPECT_EQ(scan.Holder_Of(20), kOther);
    // A device that lost its address stays known and listed, with -1 as its address. It claimed no
    // second address, so this is no move.
    EXPECT_EQ(scan.Address_Of(kGps), -1);
    EXPECT_TRUE(scan.Seen(kGps));
    const std::vector<BusDevice> devices = scan.Devices();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_FALSE(devices[0].onBus);
    EXPECT_TRUE(devices[0].movedFrom.empty());
    EXPECT_TRUE(devices[1].onBus);
}

TEST(BusDeviceScan, AddressNeverClaimedHasNoName) {
    BusDeviceScan scan;
    feed(scan, Frame_Line(0, 129025, 7, kEight) + Frame_Line(1, 129025, 7, kEight));
    const std::vector<BusDevice> devices = scan.Devices();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].address, 7);
    EXPECT_FALSE(devices[0].name);
    // Two frames, at 0 s and 1 s, leave one gap, given in microseconds.
    EXPECT_EQ(scan.Traffic(129025, 7)->longestGapUs, 1000000);
}

// The first frame comes before its sender is known, and the claim at the same address takes it
// over, so no second, nameless device remains. A claim from the null address says that the device
// found no address.
TEST(BusDeviceScan, TrafficBeforeTheClaimIsTheClaimersAndCannotClaimLeavesTheBus) {
    BusDeviceScan scan;
    feed(scan, Frame_Line(0, 129025, 7, kEight) + Claim_Line(1, 7, kGps) +
                   Claim_Line(2, kNullAddress, kGps));
    const std::vector<BusDevice> devices = scan.Devices();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].pgns, (std::vector<uint32_t>{60928, 129025}));
    EXPECT_FALSE(devices[0].onBus);
    EXPECT_EQ(scan.Address_Of(kGps), -1);
}

} // namespace
} // namespace cf
