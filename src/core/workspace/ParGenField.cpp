/*
 * Relates address fields, their octet fields and XML element names by arithmetic on the enumerator
 * values. firstOctet gives the start of an address's run of four; Octet_Field adds an index to it,
 * Address_Of tests whether a field lies in a run, and ParGen_Field_Of gets from a name to an octet
 * through Octet_Field. This holds only while the four octets of an address stay consecutive and in
 * order in the enum.
 */
#include "core/workspace/ParGenField.h"

namespace cf {

namespace {

constexpr int kOctets = 4;

int firstOctet(ParGenField address) {
    switch (address) {
    case ParGenField::Ip:
        return static_cast<int>(ParGenField::Ip1);
    case ParGenField::SubnetMask:
        return static_cast<int>(ParGenField::SubnetMask1);
    case ParGenField::Gateway:
        return static_cast<int>(ParGenField::Gateway1);
    default:
        return -1;
    }
}

} // namespace

ParGenField Octet_Field(ParGenField address, int index) {
    const int first = firstOctet(address);
    if (first < 0 || index < 0 || index >= kOctets) return ParGenField::None;
    return static_cast<ParGenField>(first + index);
}

ParGenField Address_Of(ParGenField field) {
    for (ParGenField a : {ParGenField::Ip, ParGenField::SubnetMask, ParGenField::Gateway}) {
        const int first = firstOctet(a), f = static_cast<int>(field);
        if (f >= first && f < first + kOctets) return a;
    }
    return field;
}

ParGenField ParGen_Field_Of(std::string_view element) {
    if (element == "TimeOut_Data") return ParGenField::TimeOutData;
    if (element == "NMEA2000_DEVICE_ID") return ParGenField::DeviceId;
    if (element == "TimeOut_FECA") return ParGenField::TimeOutFeca;
    if (element == "PORT") return ParGenField::Port;
    const struct {
        std::string_view prefix;
        ParGenField address;
    } addresses[] = {
        {"IP", ParGenField::Ip}, {"SN", ParGenField::SubnetMask}, {"GAT", ParGenField::Gateway}};
    for (const auto& a : addresses) {
        if (element.substr(0, a.prefix.size()) != a.prefix) continue;
        // "GAT2" leaves "2", which gives index 1 and so Gateway2. "GAT5" and "GAT12" fit neither
        // test below and end as None.
        const std::string_view rest = element.substr(a.prefix.size());
        if (rest.empty()) return a.address;
        if (rest.size() == 1 && rest[0] >= '1' && rest[0] <= '4')
            return Octet_Field(a.address, rest[0] - '1');
    }
    return ParGenField::None;
}

} // namespace cf
