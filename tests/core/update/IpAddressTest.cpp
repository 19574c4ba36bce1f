/*
 * Feeds typed addresses to the check that cuts them at the dots into four out-parameters and tells
 * whether they form a valid address. Each case compares the parts as well as the verdict, since a
 * refused address can still fill them. The last test covers the way back, from four parts to one
 * text.
 */
#include "core/update/IpAddress.h"

#include <gtest/gtest.h>

namespace cf {
namespace {

struct IpCase {
    const char* input;
    bool valid;
    const char* parts[4]; // what the four out-parameters hold afterwards
};

class ValidIp : public testing::TestWithParam<IpCase> {};

TEST_P(ValidIp, SplitsAndChecks) {
    const IpCase& c = GetParam();
    // The "?" shows which parts the call left alone: "192.168.2" stores two and leaves two, while
    // "1..3.4" stores an empty second part.
    std::string p[4] = {"?", "?", "?", "?"};
    EXPECT_EQ(Valid_IP(c.input, p[0], p[1], p[2], p[3]), c.valid) << c.input;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(p[i], c.parts[i]) << c.input << " part " << i;
}

// Parts come back as text, so "$C0" passes and is not converted. 255 is accepted, 300 and -1 are
// refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValidIp,
    testing::Values(IpCase{"192.168.2.205", true, {"192", "168", "2", "205"}},
                    IpCase{"0.0.0.0", true, {"0", "0", "0", "0"}},
                    IpCase{"255.255.255.255", true, {"255", "255", "255", "255"}},
                    IpCase{"  10.0.0.7\t\r\n", true, {"10", "0", "0", "7"}}, // trimmed at the ends
                    IpCase{"$C0.168.2.205", true, {"$C0", "168", "2", "205"}}, // the number rule
                    // Each part is trimmed: no blank reaches the fields or the updater.
                    IpCase{"192. 168.2.205", true, {"192", "168", "2", "205"}},
                    IpCase{"192 .168.2.205", true, {"192", "168", "2", "205"}},
                    IpCase{"10 . 0 .\t0 . 7", true, {"10", "0", "0", "7"}},
                    IpCase{"192. .2.205", false, {"192", "", "2", "205"}},
                    IpCase{"1.2.3. 4.5 ", false, {"1", "2", "3", "4.5"}},
                    IpCase{"192.168.2", false, {"192", "168", "?", "?"}},
                    IpCase{"192", false, {"?", "?", "?", "?"}},
                    IpCase{"", false, {"?", "?", "?", "?"}},
                    IpCase{"192.168.2.300", false, {"192", "168", "2", "300"}},
                    IpCase{"192.168.-1.5", false, {"192", "168", "-1", "5"}},
                    IpCase{"1.2.3.4.5", false, {"1", "2", "3", "4.5"}}, // a fourth dot stays
                    IpCase{"a.b.c.d", false, {"a", "b", "c", "d"}},
                    IpCase{"1..3.4", false, {"1", "", "3", "4"}}));

// Nothing is trimmed or checked here: three dots go between the parts, and an empty last part
// leaves a dot at the end.
TEST(JoinIp, JoinsAsTyped) {
    EXPECT_EQ(Join_Ip({" 1", "2 ", "x", ""}), " 1.2 .x.");
}

} // namespace
} // namespace cf
