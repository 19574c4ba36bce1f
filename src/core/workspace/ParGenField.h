#pragma once
// The fields of the communication settings (ParGen.xml) the settings editor shows apart, so that a
// check or a warning says by value which one it concerns.

#include <cstdint>
#include <string_view>

namespace cf {

enum class ParGenField : uint8_t {
    None, // no field of its own (the device type, the baud rate, the switches, a whole file)
    TimeOutData,
    DeviceId,
    TimeOutFeca,
    // An address as a whole.
    Ip,
    SubnetMask,
    Gateway,
    // The octets of the addresses, in order.
    Ip1,
    Ip2,
    Ip3,
    Ip4,
    SubnetMask1,
    SubnetMask2,
    SubnetMask3,
    SubnetMask4,
    Gateway1,
    Gateway2,
    Gateway3,
    Gateway4,
    Port,
};

// The field of octet `index` (0..3) of an address: Ip, SubnetMask or Gateway.
ParGenField Octet_Field(ParGenField address, int index);
// The address an octet belongs to; the field itself when it is no octet.
ParGenField Address_Of(ParGenField field);

// The field a ParGen.xml element goes to ("TimeOut_FECA", "GAT2"), or an address named by its
// element's prefix ("IP", "SN", "GAT"); None for any other name.
ParGenField ParGen_Field_Of(std::string_view element);

} // namespace cf
