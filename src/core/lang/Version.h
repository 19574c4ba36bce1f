#pragma once
// Version numbers of the configurator and the answer of the maker's version query.

#include <string>
#include <string_view>

namespace cf {

// The question asked of the maker's web server: GET of this path with the single query key
// below, whose value is the software code.
inline constexpr char kVersionQueryPath[] = "/home/download/GetversionSW.asp";
inline constexpr char kVersionQueryKey[] = "nomesw";
// The page a positive answer links to (note the letter case, which differs from the query path)
// and its fragment, the hardware code.
inline constexpr char kDownloadPagePath[] = "/Home/download/download.asp";
inline constexpr char kDownloadPageFragment[] = "GW40718";

// The version number of a text "word d.ddd": the text after the first space (or the whole
// text), trimmed; its characters 1, 3, 4 and 5 joined (the separator and anything after the
// fifth character are ignored) and read by the number rule. -1 when fewer than five characters
// remain or the four are not a number. "2.003" gives 2003.
int Conv_Version(std::string_view Ver_str);

// The decision on the server's answer: true exactly when it names a version newer than `mine`.
// An empty answer (every failed request) or "VER. 0.000", in any letter case and with blanks or
// line breaks around it, is never newer.
bool Is_Newer_Version(std::string_view answer, std::string_view mine);

// True when `host` is a plain host name or IPv4 address, optionally followed by ":port": letters,
// digits, '-' and '.' only, so that the setting can never change the path, query or scheme of
// an address built from it.
bool Is_Plain_Host(std::string_view host);

// The download page on `host`: http://host/Home/download/download.asp#GW40718; empty when
// the host is empty or not a plain host.
std::string Download_Page_Url(const std::string& host);

} // namespace cf
