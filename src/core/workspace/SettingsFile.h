#pragma once
// Quillmarch.xml: the values the configurator remembers between runs.

#include "core/fs/FileError.h"
#include "core/workspace/AppState.h"

#include <string>

namespace cf {

inline constexpr char kSettingsFileName[] = "Quillmarch.xml";
inline constexpr char kDefaultIpAddress[] = "192.168.2.205";
inline constexpr char kDefaultLanguage[] = "English";

// The settings file's path: AppDir/Quillmarch.xml.
std::string Settings_Path(const AppState& st);

// Reads the settings into ProjectName, LastIpAddress, LanguageName, the two switches and the
// maker's host; every value that cannot be read takes its default. When the file is not
// well-formed every value takes its default and the error is returned (start-up goes on).
// ProjectDir is cleared when the file is missing, as the remembered name is not active yet.
FileStatus Load_Setting(AppState& st);

// The document bytes for the current values.
std::string Settings_Bytes(const AppState& st);

// Replaces the settings file with the current values.
FileStatus Save_Setting(const AppState& st);

// True when `name` can stand for one entry of a folder: not empty, no separator, not "." or "..".
bool Is_Single_Name(const std::string& name);

} // namespace cf
