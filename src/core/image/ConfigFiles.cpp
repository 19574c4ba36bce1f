/*
 * Fills ConfigDocuments from disk or from bytes already in memory and gives the image steps small
 * helpers to walk the parsed tree. A load failure is stored in the document's error and not
 * returned, so a caller must look at exists and error before it uses doc.
 */
#include "core/image/ConfigFiles.h"

#include "core/image/ImageLayout.h"
#include "core/workspace/XmlFile.h"

#include <cstring>

namespace cf::image {

static void load(const std::string& path, ConfigDocument& d) {
    d.path = path;
    d.error = Load_Xml_File(path, d.doc, d.exists);
}

void Load_Config_Files(const std::string& parGenPath, const std::string& rCobDefPath,
                       ConfigFiles& out) {
    load(parGenPath, out.parGen);
    load(rCobDefPath, out.rCobDef);
}

void Load_Config_Bytes(const std::string& path, const std::optional<std::string>& bytes,
                       ConfigDocument& out) {
    out.path = path;
    out.exists = bytes.has_value();
    // Without bytes, doc is not touched, so a document that is used again keeps its earlier tree.
    out.error = bytes ? Parse_Xml(*bytes, path, out.doc) : std::nullopt;
}

size_t Count_Rows(const pugi::xml_node& root) {
    size_t n = 0;
    // Comments, text and declarations are also siblings here, and only elements count as rows.
    for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) ++n;
    return n;
}

pugi::xml_node First_Element(const pugi::xml_node& root, const char* name) {
    for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && std::strcmp(c.name(), name) == 0) return c;
    return {};
}

FileError Too_Many_Rows(const std::string& path, size_t rows) {
    return FileError{path,
                     std::to_string(rows) + " rows, but the device takes at most " +
                         std::to_string(kMaxRows),
                     0, 0};
}

} // namespace cf::image
