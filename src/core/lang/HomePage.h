#pragma once
// The maker's home page, opened from the main window and the About box.

#include <string>

namespace cf {

inline constexpr char kHomePagePath[] = "/HOME/default.asp";
inline constexpr char kHomePageQueryKey[] = "frompg";

// http://host/HOME/default.asp?frompg=<softwareCode>; empty when the host is empty or not a
// plain host name (then no link opens).
std::string Home_Page_Url(const std::string& host, const std::string& softwareCode);

// The user guide shipped with the program: guide/index.html beside it (the portable folder, the
// build tree), else share/doc/cf40718/guide/index.html of an installed program; empty when
// neither is there.
std::string User_Guide_File(const std::string& programDir);

} // namespace cf
