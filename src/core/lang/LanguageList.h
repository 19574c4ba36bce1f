#pragma once
// The languages offered by the options dialog: the language files of LanguageDir, six to a page.

#include <string>
#include <vector>

namespace cf {

inline constexpr int kLanguagesPerPage = 6;
inline constexpr char kDefaultFlagFile[] = "DefaultFlag.bmp";

// The names (with extension) of the language files in `dir`: regular files whose name ends in
// ".lng" and has a name before it. Folders, links and read-only files are skipped; a file counts
// as read-only when it has no write permission at all or the user may not write it. Sorted
// without regard to ASCII letter case. Empty when the folder cannot be read.
std::vector<std::string> List_Language_Files(const std::string& dir);

// The number of pages for `files` language files: 0 when there are none.
int Language_Page_Count(size_t files);

// The language of a file name: the name without its extension ".lng".
std::string Language_Name_Of(const std::string& fileName);

// The ISO 639-1 code of a language by the name of its file ("Italiano" gives "it"), for the
// toolkit's own translations; letter case and accents do not matter ("espanol", "Español").
// "en" for English, empty for a name not known.
std::string Language_Code_Of(const std::string& languageName);

} // namespace cf
