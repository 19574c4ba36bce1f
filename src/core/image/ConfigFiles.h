#pragma once
// The two configuration files as the image steps see them: loaded once per build, each step
// taking its own root from the same document (the strict step the document element, the
// tolerant step the first node).

#include "core/fs/FileError.h"

#include <optional>
#include <pugixml.hpp>
#include <string>

namespace cf::image {

struct ConfigDocument {
    std::string path;
    bool exists = false;    // a missing file is no error; each step says what it then does
    FileStatus error;       // the file exists but could not be read or is not well-formed
    pugi::xml_document doc; // empty unless exists and no error
};

struct ConfigFiles {
    ConfigDocument parGen;  // ParGen.xml
    ConfigDocument rCobDef; // RCobDef.xml
};

// Loads both files. Never fails itself: a file's error is kept in its document and reported by
// the first step that needs that file, so that errors come in the order the steps read.
void Load_Config_Files(const std::string& parGenPath, const std::string& rCobDefPath,
                       ConfigFiles& out);

// The same from bytes already read: nothing stands for a missing file; `path` only names the
// file in errors.
void Load_Config_Bytes(const std::string& path, const std::optional<std::string>& bytes,
                       ConfigDocument& out);

// The rows of RCobDef.xml under `root`: its child elements, in document order.
size_t Count_Rows(const pugi::xml_node& root);

// The first child element of `root` called `name` (case-sensitive), or a null node.
pugi::xml_node First_Element(const pugi::xml_node& root, const char* name);

// The error for a table with more rows than the device takes.
FileError Too_Many_Rows(const std::string& path, size_t rows);

} // namespace cf::image
