#pragma once
// Times as the files and listings of a configuration write them: local date and time.

#include <cstdint>
#include <string>

namespace cf {

// `secondsSinceEpoch` in local time, through strftime's `format`: by default the form of the
// record of image pairs, "2026-12-14 18:42:44".
std::string Local_Time_Text(int64_t secondsSinceEpoch, const char* format = "%Y-%m-%d %H:%M:%S");

} // namespace cf
