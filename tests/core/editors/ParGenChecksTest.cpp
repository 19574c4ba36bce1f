/*
 * Checks the validation of the general settings, mostly through a table of small changes to
 * default settings. Each entry edits a fresh ParGenSettings, and Controllo_Dati must then give the
 * text index of the first failing check, or nothing. Further tests compare this with
 * ParGen_Field_Errors, which lists every refused value in the same order together with its element
 * and editor field. The last test covers Settings_As_Shown, which replaces list indexes outside
 * their range but leaves texts alone.
 */
#include "core/editors/ParGenChecks.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace cf {
namespace {

// One case: a change to the default settings and the text index expected (nothing: all pass).
struct SettingsCase {
    const char* name;
    // Applied to default settings, so a case differs from them just in the fields it sets; the
    // others must pass for the expected index to be the one reported.
    std::function<void(ParGenSettings&)> change;
    std::optional<int> expected;
};

// GoogleTest finds this by argument lookup and prints the case's name for the parameter instead of
// its raw bytes, so it has to stay in the namespace of SettingsCase.
void PrintTo(const SettingsCase& c, std::ostream* os) {
    *os << c.name;
}

class ParGenChecks : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(ParGenChecks, FirstFailureOrSuccess) {
    ParGenSettings s;
    GetParam().change(s);
    EXPECT_EQ(Controllo_Dati(s), GetParam().expected);
}

// Octet errors are numbered in sequence from the first octet: IP from 115, mask from 119, gateway
// from 123. An empty GAT[3] therefore gives 123 + 3 = 126. Cases that leave Device_Type alone rely
// on its default being 0.
const SettingsCase kCases[] = {
    {"defaults pass", [](ParGenSettings&) {}, std::nullopt},
    // Time-out limits, and texts that are not numbers.
    {"timeout 100000", [](ParGenSettings& s) { s.TimeOut_Data = "100000"; }, std::nullopt},
    {"timeout 0", [](ParGenSettings& s) { s.TimeOut_Data = "0"; }, std::nullopt},
    {"timeout 100001", [](ParGenSettings& s) { s.TimeOut_Data = "100001"; }, 111},
    {"timeout -1", [](ParGenSettings& s) { s.TimeOut_Data = "-1"; }, 111},
    {"timeout empty", [](ParGenSettings& s) { s.TimeOut_Data = ""; }, 111},
    {"timeout trailing blank", [](ParGenSettings& s) { s.TimeOut_Data = "1000 "; }, 111},
    {"timeout leading blank", [](ParGenSettings& s) { s.TimeOut_Data = "  1000"; }, std::nullopt},
    {"timeout beyond 32 bits", [](ParGenSettings& s) { s.TimeOut_Data = "4294968296"; }, 111},
    // Device ID: checked for device type 1 only, and never cleared.
    {"type 0 ignores device id", [](ParGenSettings& s) { s.NMEA2000_DEVICE_ID = "abc"; },
     std::nullopt},
    {"type 1 device id 239",
     [](ParGenSettings& s) {
         s.Device_Type = 1;
         s.NMEA2000_DEVICE_ID = "239";
     },
     std::nullopt},
    {"type 1 device id 240",
     [](ParGenSettings& s) {
         // One above the 239 accepted in the case before, which pins the upper limit.
         s.Device_Type = 1;
         s.NMEA2000_DEVICE_ID = "240";
     },
     112},
    // FECA time: range by device type, checked only with the filter on.
    {"feca off, abc", [](ParGenSettings& s) { s.TimeOut_FECA = "abc"; }, std::nullopt},
    {"type 0 feca 5000",
     [](ParGenSettings& s) {
         // The limit and the text both depend on the device type: 5000 is refused with 114 here
         // but passes for type 1, whose own failure is 113.
         s.Filter_FECA = true;
         s.TimeOut_FECA = "5000";
     },
     114},
    {"type 0 feca 1000",
     [](ParGenSettings& s) {
         s.Filter_FECA = true;
         s.TimeOut_FECA = "1000";
     },
     std::nullopt},
    {"type 1 feca 5000",
     [](ParGenSettings& s) {
         s.Device_Type = 1;
         s.Filter_FECA = true;
         s.TimeOut_FECA = "5000";
     },
     std::nullopt},
    {"type 1 feca 10001",
     [](ParGenSettings& s) {
         s.Device_Type = 1;
         s.Filter_FECA = true;
         s.TimeOut_FECA = "10001";
     },
     113},
    // Octets: hexadecimal texts pass as numbers, a trailing blank does not.
    {"ip4 $FF", [](ParGenSettings& s) { s.IP[3] = "$FF"; }, std::nullopt},
    {"ip4 0xFF", [](ParGenSettings& s) { s.IP[3] = "0xFF"; }, std::nullopt},
    {"ip1 256", [](ParGenSettings& s) { s.IP[0] = "256"; }, 115},
    {"ip4 '255 '", [](ParGenSettings& s) { s.IP[3] = "255 "; }, 118},
    {"mask 2 x100", [](ParGenSettings& s) { s.SN[1] = "x100"; }, 120},
    {"mask 3 -1", [](ParGenSettings& s) { s.SN[2] = "-1"; }, 121},
    {"gateway off, 300", [](ParGenSettings& s) { s.GAT[0] = "300"; }, std::nullopt},
    {"gateway on, 300",
     [](ParGenSettings& s) {
         // The same 300 passes in the case before, where the gateway is off.
         s.EN_GAT = true;
         s.GAT[0] = "300";
     },
     123},
    {"gateway on, gat4 empty",
     [](ParGenSettings& s) {
         s.EN_GAT = true;
         s.GAT[3] = "";
     },
     126},
    // Port.
    {"port 65535", [](ParGenSettings& s) { s.PORT = "65535"; }, std::nullopt},
    {"port 0", [](ParGenSettings& s) { s.PORT = "0"; }, std::nullopt},
    {"port 65536", [](ParGenSettings& s) { s.PORT = "65536"; }, 127},
    // Order: the first failing check is the one reported.
    {"timeout before port",
     [](ParGenSettings& s) {
         // Set in the reverse of the checking order, so the result cannot come from the order of
         // assignment.
         s.PORT = "x";
         s.TimeOut_Data = "x";
     },
     111},
    {"ip before mask",
     [](ParGenSettings& s) {
         s.SN[0] = "x";
         s.IP[2] = "x";
     },
     117},
    {"gateway before port",
     [](ParGenSettings& s) {
         s.EN_GAT = true;
         s.GAT[1] = "999";
         s.PORT = "x";
     },
     124},
};

// Makes each entry a test of its own, so one failing case does not hide the others.
INSTANTIATE_TEST_SUITE_P(Cases, ParGenChecks, ::testing::ValuesIn(kCases));

TEST(ParGenFieldErrors, EveryRefusedValueWithItsElementInTheChecksOrder) {
    ParGenSettings s;
    // Without type 1 the device ID would not be checked and the first expected entry would be
    // missing.
    s.Device_Type = 1;
    s.NMEA2000_DEVICE_ID = "240";
    s.IP[3] = "300";
    s.SN[0] = "x";
    s.EN_GAT = true;
    s.GAT[2] = "-1";
    s.PORT = "65536";
    const std::vector<ParGenFieldError> expected = {{"NMEA2000_DEVICE_ID", kTextDeviceId},
                                                    {"IP4", kTxErrIp4},
                                                    {"SN1", kTxErrMask1},
                                                    {"GAT3", kTxErrGateway3},
                                                    {"PORT", kTextPort}};
    EXPECT_EQ(ParGen_Field_Errors(s), expected);
    // Both functions must agree on the order: the single result equals the first entry of the full
    // list.
    EXPECT_EQ(Controllo_Dati(s), kTextDeviceId);
    EXPECT_TRUE(ParGen_Field_Errors(ParGenSettings{}).empty());
}

// Each refused value names the editor's field that holds it, the one its element goes to.
TEST(ParGenFieldErrors, CarryTheFieldOfTheirElement) {
    for (int type : {0, 1}) {
        ParGenSettings s;
        s.Device_Type = type;
        s.TimeOut_Data = s.NMEA2000_DEVICE_ID = s.TimeOut_FECA = s.PORT = "x";
        s.Filter_FECA = s.EN_GAT = true;
        s.IP = s.SN = s.GAT = {"x", "x", "x", "x"};
        const std::vector<ParGenFieldError> errors = ParGen_Field_Errors(s);
        // Time-out, FECA time, port and 3 x 4 octets make 15; type 1 adds the device ID as the
        // 16th.
        EXPECT_EQ(errors.size(), type == 1 ? 16u : 15u);
        for (const ParGenFieldError& e : errors) {
            SCOPED_TRACE(e.element);
            // Needed beside the next check, which would also hold if both sides were None.
            EXPECT_NE(e.field, ParGenField::None);
            EXPECT_EQ(e.field, ParGen_Field_Of(e.element));
        }
    }
}

TEST(SettingsAsShown, ListIndexesOutsideTheirListsTakeTheirDefaults) {
    ParGenSettings s;
    s.Device_Type = 7;
    s.BaudRateCAN = 9;
    s.Protocol = -1;
    s.PORT = "junk";
    ParGenSettings shown = Settings_As_Shown(s);
    EXPECT_EQ(shown.Device_Type, 0);
    // The fallback is not zero for each list: an invalid baud rate index becomes 5.
    EXPECT_EQ(shown.BaudRateCAN, 5);
    EXPECT_EQ(shown.Protocol, 0);
    EXPECT_EQ(shown.PORT, "junk");

    // Indexes inside their lists come back unchanged, 8 being accepted for the baud rate where 9
    // was not; PORT still holds junk, so the comparison covers that too.
    s.Device_Type = 1;
    s.BaudRateCAN = 8;
    s.Protocol = 1;
    EXPECT_EQ(Settings_As_Shown(s), s);
}

} // namespace
} // namespace cf
