// What every system's temporary files share: their names, and which of them a clean-up removes.

#include "core/fs/TempFiles.h"

#include "core/fs/FilePaths.h"
#include "core/fs/Folders.h"
#include "core/fs/detail/TempFilesSystem.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <random>
#include <vector>

namespace cf {

namespace {

constexpr int kSuffixLength = 6;

bool isAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

std::string Temp_Name_Suffix() {
    // Seeded once, on the first call; later calls go on with the same sequence. A repeated name
    // does no harm, since creation is exclusive and Try_Temp_Names draws again.
    static std::mt19937_64 rng(
        std::random_device{}() ^
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string s(kSuffixLength, 'x');
    // The `- 1` leaves out the string's closing NUL, so the index runs from 0 to 61.
    for (char& c : s)
        c = kChars[rng() % (sizeof kChars - 1)];
    return s;
}

std::string Temp_Name_Base(const std::string& folder, const std::string& finalName) {
    return Join_Path(folder.empty() ? std::string(".") : folder, "." + finalName + kTempMark);
}

bool Is_Temp_File_Name(const std::string& name) {
    if (name.size() < 2 || name[0] != '.') return false;
    // The last mark counts, as the final name may hold one itself. A mark before index 2 leaves no
    // final name after the leading dot.
    const size_t mark = name.rfind(kTempMark);
    if (mark == std::string::npos || mark < 2) return false;
    // For ".a.~cfQ1w2E3" the mark is at 2 and `from` becomes 6, leaving the six characters checked
    // below.
    size_t from = mark + sizeof kTempMark - 1;
    // Older versions put their process id before the letters: ".~cf1234-abcdef".
    size_t digits = from;
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9')
        ++digits;
    // Without the hyphen the digits belong to the suffix: "123456" is a valid one.
    if (digits > from && digits < name.size() && name[digits] == '-') from = digits + 1;
    if (name.size() - from != kSuffixLength) return false;
    for (size_t i = from; i < name.size(); ++i)
        if (!isAlnum(name[i])) return false;
    return true;
}

namespace detail {

FileStatus
Try_Temp_Names(const std::string& folder, const std::string& finalName, std::string& tempPath,
               const std::function<FileStatus(const std::string& path, bool& taken)>& create) {
    const std::string base = Temp_Name_Base(folder, finalName);
    FileStatus last;
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = base + Temp_Name_Suffix();
        bool taken = false;
        last = create(tempPath, taken);
        if (!last) return std::nullopt;
        // Only a taken name is worth another draw; any other failure would meet the next name too.
        if (!taken) break;
    }
    tempPath.clear();
    return last;
}

} // namespace detail

void Remove_Stale_Temps(const std::string& folder, int minAgeSeconds) {
    std::vector<FolderEntry> entries;
    if (List_Folder(folder, entries)) return;
    const std::time_t now = std::time(nullptr);
    for (const FolderEntry& e : entries) {
        if (!Is_Temp_File_Name(e.name)) continue;
        const std::string path = Join_Path(folder, e.name);
        // A folder's age is not looked at: its lock tells whether its maker still runs.
        if (minAgeSeconds > 0 && e.kind == PathKind::Folder) {
            detail::Remove_Temp_Folder_Unless_Held(path);
            continue;
        }
        if (minAgeSeconds > 0) {
            std::time_t written = 0;
            // With 600, a file written 599 seconds ago stays and one of 600 goes. An unreadable
            // time or one in the future also keeps it.
            if (!detail::Temp_Written_Time(path, written) || now - written < minAgeSeconds)
                continue;
        }
        (void)Remove_Tree(path);
    }
}

} // namespace cf
