#include "core/lang/LanguageList.h"

#include "core/fs/FileKind.h"
#include "core/fs/FilePaths.h"
#include "core/lang/LanguageFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <utility>

namespace cf {

namespace fs = std::filesystem;

namespace {

// Changes ASCII letters only, so the bytes of UTF-8 characters pass through whatever the locale.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool lessIgnoringCase(const std::string& a, const std::string& b) {
    const bool less =
        std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return static_cast<unsigned char>(lower(x)) < static_cast<unsigned char>(lower(y));
        });
    if (less) return true;
    const bool greater =
        std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), [](char x, char y) {
            return static_cast<unsigned char>(lower(x)) < static_cast<unsigned char>(lower(y));
        });
    return !greater && a < b; // names equal but for case: a fixed order all the same
}

bool isLanguageFileName(std::string_view name) {
    const std::string_view ext = kLanguageFileExtension;
    return name.size() > ext.size() && name.substr(name.size() - ext.size()) == ext;
}

bool isReadOnly(const fs::directory_entry& entry, std::error_code& ec) {
    const fs::perms p = entry.symlink_status(ec).permissions();
    if (ec) return true;
    if ((p & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) ==
        fs::perms::none)
        return true;
    return !May_Write_File(Utf8_Of(entry.path()));
}

} // namespace

std::vector<std::string> List_Language_Files(const std::string& dir) {
    std::vector<std::string> out;
    if (dir.empty()) return out;
    std::error_code ec;
    fs::directory_iterator it(Fs_Path(dir), ec);
    if (ec) return out;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const fs::directory_entry& entry = *it;
        std::error_code e;
        const std::string name = Utf8_Of(entry.path().filename());
        if (!isLanguageFileName(name)) continue;
        if (!entry.is_regular_file(e) || entry.is_symlink(e)) continue;
        if (isReadOnly(entry, e)) continue;
        out.push_back(name);
    }
    std::sort(out.begin(), out.end(), lessIgnoringCase);
    return out;
}

int Language_Page_Count(size_t files) {
    // Rounds up: 6 files give 11 / 6 = 1 page, 7 give 12 / 6 = 2, and none give 5 / 6 = 0.
    return static_cast<int>((files + kLanguagesPerPage - 1) / kLanguagesPerPage);
}

std::string Language_Name_Of(const std::string& fileName) {
    // The last four characters are cut without checking that they are the extension; a shorter
    // name gives an empty string.
    const size_t ext = std::string_view(kLanguageFileExtension).size();
    return fileName.size() >= ext ? fileName.substr(0, fileName.size() - ext) : std::string();
}

std::string Language_Code_Of(const std::string& languageName) {
    // Lower case, the accented letters of the names below written without their accent.
    std::string key;
    for (size_t i = 0; i < languageName.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(languageName[i]);
        if (c == 0xC3 && i + 1 < languageName.size()) {
            // In UTF-8 the capitals Ç and Ñ end in 0x87 and 0x91; setting bit 0x20 gives 0xA7 and
            // 0xB1, the small letters. Other letters after 0xC3 become "?", which matches no name
            // below.
            const unsigned char next = static_cast<unsigned char>(languageName[++i]) | 0x20;
            key += next == 0xA7 ? 'c' : next == 0xB1 ? 'n' : '?'; // ç, ñ
        } else {
            key += static_cast<char>(std::tolower(c));
        }
    }
    static const std::pair<const char*, const char*> kCodes[] = {
        {"english", "en"},  {"italiano", "it"}, {"deutsch", "de"},
        {"francais", "fr"}, {"espanol", "es"},
    };
    for (const auto& [name, code] : kCodes)
        if (key == name) return code;
    return {};
}

} // namespace cf
