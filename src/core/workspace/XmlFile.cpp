#include "core/workspace/XmlFile.h"

#include "core/workspace/FileIo.h"

#include <sstream>

namespace cf {

FileStatus Parse_Xml(const std::string& bytes, const std::string& path, pugi::xml_document& doc) {
    doc.reset();
    pugi::xml_parse_result r =
        doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_comments);
    if (r) return std::nullopt;
    doc.reset();
    // The offset counts characters of the parsed text; for the UTF-8 and 8-bit files met in
    // practice it is the byte offset, which gives line and column.
    size_t offset = r.offset < 0 ? 0 : std::min(static_cast<size_t>(r.offset), bytes.size());
    int line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < offset; ++i)
        if (bytes[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    int column = static_cast<int>(offset - lineStart) + 1;
    return FileError{path, std::string("not well-formed XML: ") + r.description(), line, column};
}

FileStatus Load_Xml_File(const std::string& path, pugi::xml_document& doc, bool& exists) {
    doc.reset();
    exists = File_Exists(path);
    if (!exists) return std::nullopt;
    std::string bytes;
    if (auto err = Read_File(path, bytes)) return err;
    return Parse_Xml(bytes, path, doc);
}

std::string Xml_Bytes(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

FileStatus Save_Xml_File(const pugi::xml_document& doc, const std::string& path) {
    return Write_File_Atomic(path, Xml_Bytes(doc));
}

} // namespace cf
