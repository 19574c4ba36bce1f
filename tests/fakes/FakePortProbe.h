#pragma once
// A port probe that lists the ports a test sets.

#include "platform/PortProbe.h"

#include <vector>

namespace cf::test {

class FakePortProbe : public platform::PortProbe {
public:
    std::vector<int> Enum_Ports() override {
        ++probes;
        return ports;
    }
    std::vector<int> ports;
    int probes = 0;
};

} // namespace cf::test
