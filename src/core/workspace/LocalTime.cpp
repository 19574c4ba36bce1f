/*
 * Turns epoch seconds into local-time text, using localtime_r because it fills the caller's tm,
 * not a shared one.
 */
#include "core/workspace/LocalTime.h"

#include <ctime>

namespace cf {

std::string Local_Time_Text(int64_t secondsSinceEpoch, const char* format) {
    const std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, format, &tm);
    return buf;
}

} // namespace cf
