#pragma once
// A port probe that lists the ports and USB serial adapters a test sets, and names adapters as
// the test says.

#include "platform/PortProbe.h"

#include <string>
#include <vector>

namespace cf::test {

class FakePortProbe : public platform::PortProbe {
public:
    std::vector<int> Enum_Ports() override {
        ++probes;
        return ports;
    }
    // The COM ports, then the adapters as set (an adapter with a COM number stands among them).
    std::vector<SerialPort> List_Ports() override {
        std::vector<SerialPort> out = PortProbe::List_Ports();
        out.insert(out.end(), adapters.begin(), adapters.end());
        for (SerialPort& p : out)
            for (int d : denied)
                if (p.com == d) p.denied = true;
        return out;
    }
    // Answers `naming`; a link made gives the adapter its number in `adapters`.
    platform::ComLink Name_Adapter(const std::string& device) override {
        named.push_back(device);
        if (naming.outcome == platform::ComLink::Outcome::Made)
            for (SerialPort& a : adapters)
                if (a.device == device) a.com = naming.com;
        return naming;
    }
    std::vector<int> ports;
    std::vector<int> denied; // COM ports this user may not open
    std::vector<SerialPort> adapters;
    std::vector<std::string> named;
    platform::ComLink naming;
    int probes = 0;
};

} // namespace cf::test
