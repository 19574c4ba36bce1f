// The settings editor's fields named by the ParGen.xml elements their values go to.

#include "core/workspace/ParGenField.h"

#include <gtest/gtest.h>

namespace cf {

// Names must match whole and in case: "port" and "GAT12" give None although "PORT" and "GAT3" name
// fields. Octet elements are numbered from 1 to 4, hence None for "IP0" and "IP5".
TEST(ParGenField, EveryElementNameGivesItsField) {
    const struct {
        const char* element;
        ParGenField field;
    } cases[] = {
        {"TimeOut_Data", ParGenField::TimeOutData},
        {"NMEA2000_DEVICE_ID", ParGenField::DeviceId},
        {"TimeOut_FECA", ParGenField::TimeOutFeca},
        {"PORT", ParGenField::Port},
        {"IP", ParGenField::Ip},
        {"SN", ParGenField::SubnetMask},
        {"GAT", ParGenField::Gateway},
        {"IP1", ParGenField::Ip1},
        {"IP4", ParGenField::Ip4},
        {"SN2", ParGenField::SubnetMask2},
        {"GAT3", ParGenField::Gateway3},
        {"GAT4", ParGenField::Gateway4},
        // No field of their own, or no element at all.
        {"Device_Type", ParGenField::None},
        {"EN_GAT", ParGenField::None},
        {"Filter_FECA", ParGenField::None},
        {"IP0", ParGenField::None},
        {"IP5", ParGenField::None},
        {"GAT12", ParGenField::None},
        {"port", ParGenField::None},
        {"", ParGenField::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        EXPECT_EQ(ParGen_Field_Of(c.element), c.field);
    }
}

TEST(ParGenField, OctetsBelongToTheirAddress) {
    const ParGenField addresses[] = {ParGenField::Ip, ParGenField::SubnetMask,
                                     ParGenField::Gateway};
    for (ParGenField a : addresses)
        for (int i = 0; i < 4; ++i) {
            // The index counts from 0 to 3, unlike the element names, which count from 1. Going to
            // the octet and back must end at the address it started from.
            const ParGenField octet = Octet_Field(a, i);
            EXPECT_NE(octet, ParGenField::None);
            EXPECT_EQ(Address_Of(octet), a);
        }
    // An index on either side of the range, or a field that is not an address, gives None and not
    // some neighbouring field.
    EXPECT_EQ(Octet_Field(ParGenField::Ip, 4), ParGenField::None);
    EXPECT_EQ(Octet_Field(ParGenField::Ip, -1), ParGenField::None);
    EXPECT_EQ(Octet_Field(ParGenField::Port, 0), ParGenField::None);
    // Port and Ip are not octets and come back unchanged, so a caller need not test for an octet
    // first.
    EXPECT_EQ(Address_Of(ParGenField::Port), ParGenField::Port);
    EXPECT_EQ(Address_Of(ParGenField::Ip), ParGenField::Ip);
}

} // namespace cf
