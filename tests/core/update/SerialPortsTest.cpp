/*
 * Checks the texts made for a serial port and the test that picks out USB serial device names.
 */
#include "core/update/SerialPorts.h"

#include <gtest/gtest.h>

namespace cf {
namespace {

TEST(SerialPorts, LabelsAndComNames) {
    // The device path goes in brackets only behind a COM name; without one it is the whole label.
    struct Case {
        SerialPort port;
        const char* label;
        const char* com;
    } cases[] = {
        {{3, ""}, "COM3", "COM3"},
        {{12, "/dev/ttyUSB0"}, "COM12 (/dev/ttyUSB0)", "COM12"},
        {{0, "/dev/ttyACM1"}, "/dev/ttyACM1", ""}, // no COM name yet
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Port_Label(c.port), c.label);
        EXPECT_EQ(Com_Name(c.port.com), c.com);
    }
}

TEST(SerialPorts, UsbSerialNames) {
    for (const char* yes : {"ttyUSB0", "ttyUSB17", "ttyACM3"})
        EXPECT_TRUE(Is_Usb_Serial_Name(yes)) << yes;
    // The prefix is case-sensitive and must start the name, with digits alone after it up to the
    // end.
    for (const char* no : {"ttyUSB", "ttyACM", "ttyS0", "ttyUSB0.lock", "ttyUSBx", "xttyUSB0",
                           "ttyusb0", "ttyUSB-1", ""})
        EXPECT_FALSE(Is_Usb_Serial_Name(no)) << no;
}

} // namespace
} // namespace cf
