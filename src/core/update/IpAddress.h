#pragma once
// The IPv4 address of the Ethernet update: four fields joined by dots.

#include <array>
#include <string>

namespace cf {

// The four field texts joined by dots, as typed.
std::string Join_Ip(const std::array<std::string, 4>& fields);

// Trims `IP` of blanks and control characters at both ends, splits it at its first three dots
// into ip1..ip4, each part trimmed the same way, and accepts it when each part is a number from
// 0 to 255 by the number rule. The fourth part is everything after the third dot. The parts
// receive what the splitting reached, also when the result is false, so a caller that fills
// fields from them never passes a blank on.
bool Valid_IP(const std::string& IP, std::string& ip1, std::string& ip2, std::string& ip3,
              std::string& ip4);

} // namespace cf
