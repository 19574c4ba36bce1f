#pragma once
// Loading and saving the tool's XML files through pugixml, with errors that name the file.

#include "core/fs/FileError.h"

#include <pugixml.hpp>
#include <string>

namespace cf {

// Parses bytes as the tool reads its files: comments are nodes, so `doc.first_child()` is the
// document's first node; a byte-order mark selects the encoding; an element whose only content
// is blanks keeps them as its text. Only a well-formed document is taken: besides what the
// parser refuses, text outside the root element, a second root element, a raw "<" or "&" in an
// attribute value, a repeated attribute and a reference to an entity that XML does not define
// are errors. On an error the document is emptied and the error carries the path, the reason,
// line and column.
FileStatus Parse_Xml(const std::string& bytes, const std::string& path, pugi::xml_document& doc);

// Loads the file at `path`. `exists` is false only when nothing of that name exists (no error;
// the caller applies its defaults). Anything else that is not a readable regular file of at
// most kMaxConfigFileBytes is an error naming the file and the reason.
FileStatus Load_Xml_File(const std::string& path, pugi::xml_document& doc, bool& exists);

// The bytes the tool writes: no declaration, no indentation, no trailing line break.
std::string Xml_Bytes(const pugi::xml_document& doc);

// Writes the document atomically to `path`.
FileStatus Save_Xml_File(const pugi::xml_document& doc, const std::string& path);

// The text of a node's first text child, "" when it has none.
inline std::string Node_Text(const pugi::xml_node& node) {
    return node.text().get();
}

// The attributes of one element by name, in about the order the file gives them: each search
// starts after the attribute found last (wrapping round to the first), so that reading every
// attribute of a row is one pass over them rather than one per name.
class AttributeCursor {
public:
    explicit AttributeCursor(pugi::xml_node node) : node_(node), next_(node.first_attribute()) {}
    pugi::xml_attribute operator()(const char* name) { return node_.attribute(name, next_); }

private:
    pugi::xml_node node_;
    pugi::xml_attribute next_;
};

inline constexpr char kVersionComment[] = "SW_VERSION = 2.003";

} // namespace cf
