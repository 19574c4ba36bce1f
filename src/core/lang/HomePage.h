#pragma once
// The maker's home page, opened from the main window and the About box.

#include <string>

namespace cf {

inline constexpr char kHomePagePath[] = "/HOME/default.asp";
inline constexpr char kHomePageQueryKey[] = "frompg";

// http://host/HOME/default.asp?frompg=<softwareCode>; empty when the host is empty or not a
// plain host name (then no link opens).
std::string Home_Page_Url(const std::string& host, const std::string& softwareCode);

// The user guide shipped beside the program: AppDir/guide/index.html.
inline constexpr char kUserGuideFile[] = "guide/index.html";

} // namespace cf
