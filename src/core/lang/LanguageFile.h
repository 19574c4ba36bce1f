#pragma once
// Language files: LANGUAGE/NAME.lng overlays the text table entry by entry.

#include "core/fs/FileError.h"
#include "core/workspace/AppState.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cf {

inline constexpr char kLanguageFileExtension[] = ".lng";
inline constexpr char kEnglishLanguage[] = "English";

// A language file larger than this is not a language file (the 156 entries take a few KB).
inline constexpr size_t kMaxLanguageFileBytes = 4u << 20;

// The file's bytes as UTF-8 text. A byte-order mark selects UTF-8, UTF-16 LE or UTF-16 BE; bytes
// without one are Windows-1252. Nothing when the bytes are not text in that encoding (an invalid
// sequence, a NUL character): such a file is binary, not a language file.
std::optional<std::string> Decode_Language_Bytes(std::string_view bytes);

// Applies the entry lines of a decoded language file to `texts`. Lines end at CR, LF or CR LF;
// an entry is "STR", the index, one separator character, "=", the text. Entries whose index is
// not a number in 0 .. texts.size()-1, and empty texts, are skipped. "/#/" starts a comment; a
// leading pilcrow is dropped and the text ends before the next one.
void Apply_Language_Text(std::string_view utf8, std::vector<std::string>& texts);

// Overlays `texts` with the entries of the file at `path`. A file that cannot be read, is too
// large or is not text leaves `texts` unchanged and returns the reason.
FileStatus Load_Language_File(const std::string& path, std::vector<std::string>& texts);

// The file of a language: LanguageDir/NAME.lng.
std::string Language_File_Path(const AppState& st, const std::string& name);

// Rebuilds the text table from the English defaults, then overlays the file of LanguageName.
// When that file is missing, LanguageName becomes "English" and English.lng is read if it is
// there. Returns the reason when an existing file could not be used (the defaults stay).
FileStatus Load_Language(AppState& st);

} // namespace cf
