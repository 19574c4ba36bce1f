#include "core/lang/LanguageFile.h"

#include "core/fs/FileKind.h"
#include "core/fs/FilePaths.h"
#include "core/fs/FileReader.h"
#include "core/lang/CodePage.h"
#include "core/lang/TextTable.h"
#include "core/workspace/NumberRule.h"
#include "core/workspace/SettingsFile.h"

#include <filesystem>

namespace cf {

namespace {

constexpr std::string_view kPilcrow = "\xC2\xB6"; // U+00B6 in UTF-8
constexpr std::string_view kComment = "/#/";

// Windows-1252 as Windows reads it: the five bytes the code page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) become the control characters of the same number, which glibc refuses.
std::optional<std::string> fromWindows1252(std::string_view in) {
    std::string out;
    size_t pos = 0;
    while (pos <= in.size()) {
        size_t end = in.find_first_of("\x81\x8D\x8F\x90\x9D", pos);
        if (end == std::string_view::npos) end = in.size();
        auto part = Code_Page_To_Utf8(in.substr(pos, end - pos), "WINDOWS-1252");
        if (!part) return std::nullopt;
        out += *part;
        if (end == in.size()) break;
        out += '\xC2';
        out += in[end];
        pos = end + 1;
    }
    return out;
}

bool isTrimmed(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
}

// Removes every character of code U+0020 or less at both ends (in UTF-8 these are single bytes).
std::string_view trim(std::string_view s) {
    while (!s.empty() && isTrimmed(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isTrimmed(s.back()))
        s.remove_suffix(1);
    return s;
}

bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// One entry line, already trimmed.
void applyLine(std::string_view line, std::vector<std::string>& texts) {
    if (line.substr(0, 3) != "STR") return;
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) return;
    // The one character just before "=" separates the index from it and is not part of it.
    size_t sep = eq;
    if (sep > 0) {
        --sep;
        while (sep > 3 && isContinuation(line[sep]))
            --sep;
    }
    if (sep <= 3) return; // no index text
    int index = Int_Or_Default(trim(line.substr(3, sep - 3)), -1);
    if (index < 0 || static_cast<size_t>(index) >= texts.size()) return;

    std::string_view text = trim(line.substr(eq + 1));
    if (text.empty()) return;
    if (size_t c = text.find(kComment); c != std::string_view::npos) {
        text = trim(text.substr(0, c));
        if (text.empty()) return;
    }
    if (text.substr(0, kPilcrow.size()) == kPilcrow) text.remove_prefix(kPilcrow.size());
    if (size_t p = text.find(kPilcrow); p != std::string_view::npos) text = text.substr(0, p);
    texts[static_cast<size_t>(index)] = std::string(text);
}

} // namespace

std::optional<std::string> Decode_Language_Bytes(std::string_view bytes) {
    std::optional<std::string> text;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        text = Code_Page_To_Utf8(bytes.substr(3), "UTF-8"); // validates as well
    else if (bytes.substr(0, 2) == "\xFF\xFE")
        text = Code_Page_To_Utf8(bytes.substr(2), "UTF-16LE");
    else if (bytes.substr(0, 2) == "\xFE\xFF")
        text = Code_Page_To_Utf8(bytes.substr(2), "UTF-16BE");
    else
        text = fromWindows1252(bytes);
    if (text && text->find('\0') != std::string::npos) return std::nullopt;
    return text;
}

void Apply_Language_Text(std::string_view utf8, std::vector<std::string>& texts) {
    size_t pos = 0;
    while (pos < utf8.size()) {
        size_t end = utf8.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = utf8.size();
        applyLine(trim(utf8.substr(pos, end - pos)), texts);
        if (end < utf8.size() && utf8[end] == '\r' && end + 1 < utf8.size() &&
            utf8[end + 1] == '\n')
            ++end;
        pos = end + 1;
    }
}

FileStatus Load_Language_File(const std::string& path, std::vector<std::string>& texts) {
    std::error_code ec;
    auto size = std::filesystem::file_size(Fs_Path(path), ec);
    if (!ec && size > kMaxLanguageFileBytes)
        return FileError{path, "too large for a language file", 0, 0};
    std::string bytes;
    if (auto err = Read_File(path, bytes)) return err;
    auto text = Decode_Language_Bytes(bytes);
    if (!text) return FileError{path, "not a text file in a known encoding", 0, 0};
    Apply_Language_Text(*text, texts);
    return std::nullopt;
}

std::string Language_File_Path(const AppState& st, const std::string& name) {
    return Join_Path(st.LanguageDir, name + kLanguageFileExtension);
}

FileStatus Load_Language(AppState& st) {
    Build_Default_Texts(st.Texts);
    // A language is a file name in the language folder, never a path.
    if (Is_Single_Name(st.LanguageName)) {
        std::string path = Language_File_Path(st, st.LanguageName);
        if (File_Exists(path)) return Load_Language_File(path, st.Texts);
    }
    st.LanguageName = kEnglishLanguage;
    std::string english = Language_File_Path(st, kEnglishLanguage);
    if (File_Exists(english)) return Load_Language_File(english, st.Texts);
    return std::nullopt;
}

} // namespace cf
