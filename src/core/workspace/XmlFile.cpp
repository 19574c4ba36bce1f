#include "core/workspace/XmlFile.h"

#include "core/workspace/AtomicWrite.h"
#include "core/workspace/FileKind.h"
#include "core/workspace/FileReader.h"

#include <cstring>
#include <optional>
#include <sstream>
#include <unordered_set>

namespace cf {

namespace {

constexpr unsigned kParseOptions =
    pugi::parse_default | pugi::parse_comments | pugi::parse_ws_pcdata_single;

// Line and column (1-based) of a byte offset.
FileError errorAt(const std::string& path, const std::string& text, size_t offset,
                  const std::string& reason) {
    offset = std::min(offset, text.size());
    int line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    int column = static_cast<int>(offset - lineStart) + 1;
    return FileError{path, "not well-formed XML: " + reason, line, column};
}

void appendUtf8(std::string& out, uint32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = '?';
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The text of a UTF-16 or UTF-32 file as UTF-8, so that one scan serves every encoding.
std::string toUtf8(const std::string& bytes, pugi::xml_encoding enc) {
    const bool wide16 = enc == pugi::encoding_utf16_le || enc == pugi::encoding_utf16_be;
    const bool little = enc == pugi::encoding_utf16_le || enc == pugi::encoding_utf32_le;
    const size_t unit = wide16 ? 2 : 4;
    auto unitAt = [&](size_t i) {
        uint32_t u = 0;
        for (size_t k = 0; k < unit; ++k) {
            const uint32_t b = static_cast<unsigned char>(bytes[little ? i + k : i + unit - 1 - k]);
            u |= b << (8 * k);
        }
        return u;
    };
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i + unit <= bytes.size(); i += unit) {
        uint32_t c = unitAt(i);
        if (wide16 && c >= 0xD800 && c <= 0xDBFF && i + 2 * unit <= bytes.size()) {
            const uint32_t lo = unitAt(i + unit);
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
                i += unit;
            }
        }
        appendUtf8(out, c);
    }
    return out;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isNameChar(char c) {
    return !isBlank(c) && c != '=' && c != '/' && c != '>' && c != '<' && c != '"' &&
           c != '\'' && c != '&' && c != ';' && c != '\0';
}

struct Fault {
    size_t offset;
    std::string reason;
};

char charAt(const std::string& s, size_t k) {
    return k < s.size() ? s[k] : '\0';
}

bool startsWith(const std::string& s, size_t k, const char* p) {
    return s.compare(k, std::strlen(p), p) == 0;
}

// Past the first `end` from `from`, or the end of the text.
size_t skipPast(const std::string& s, size_t from, const char* end) {
    const size_t j = s.find(end, from);
    return j == std::string::npos ? s.size() : j + std::strlen(end);
}

size_t skipBlanks(const std::string& s, size_t j) {
    while (j < s.size() && isBlank(s[j]))
        ++j;
    return j;
}

size_t skipName(const std::string& s, size_t j) {
    while (j < s.size() && isNameChar(s[j]))
        ++j;
    return j;
}

// The reference at k (s[k] == '&'): empty when it is one XML defines, else what is wrong.
std::string badReference(const std::string& s, size_t k) {
    const size_t n = s.size();
    size_t j = k + 1;
    while (j < n && j - k <= 64 && isNameChar(s[j]))
        ++j;
    const std::string name = s.substr(k + 1, j - k - 1);
    if (charAt(s, j) != ';' || name.empty()) return "'&' that does not begin a reference";
    if (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos")
        return {};
    if (name[0] == '#') {
        const bool hex = name.size() > 1 && name[1] == 'x';
        const std::string digits = name.substr(hex ? 2 : 1);
        const char* allowed = hex ? "0123456789abcdefABCDEF" : "0123456789";
        if (!digits.empty() && digits.find_first_not_of(allowed) == std::string::npos) return {};
        return "malformed character reference '&" + name + ";'";
    }
    return "undefined entity '&" + name + ";'";
}

// A character of text at i, outside every tag, `depth` elements deep.
std::optional<Fault> textFault(const std::string& s, size_t i, int depth) {
    const char c = s[i];
    if (depth == 0 && !isBlank(c)) return Fault{i, "text outside the root element"};
    if (c == '&')
        if (std::string bad = badReference(s, i); !bad.empty()) return Fault{i, bad};
    return std::nullopt;
}

// Past a document type declaration at i ("<!"): its closing '>', past any internal subset.
size_t skipDoctype(const std::string& s, size_t i) {
    int brackets = 0;
    char quote = 0;
    size_t j = i + 2;
    for (; j < s.size(); ++j) {
        const char d = s[j];
        if (quote) {
            if (d == quote) quote = 0;
        } else if (d == '"' || d == '\'') {
            quote = d;
        } else if (d == '[') {
            ++brackets;
        } else if (d == ']') {
            --brackets;
        } else if (d == '>' && brackets <= 0) {
            break;
        }
    }
    return j + 1;
}

// One attribute of a tag, from its name at j to past its value's closing quote (j is moved
// there); the fault when it is not name="value" with a value XML allows, or a name seen before.
std::optional<Fault> scanAttribute(const std::string& s, size_t& j,
                                   std::unordered_set<std::string>& names) {
    const size_t nameStart = j;
    j = skipName(s, j);
    const std::string name = s.substr(nameStart, j - nameStart);
    if (name.empty()) return Fault{j, "unexpected character in a tag"};
    if (!names.insert(name).second)
        return Fault{nameStart, "the attribute '" + name + "' appears twice"};
    j = skipBlanks(s, j);
    if (charAt(s, j) != '=') return Fault{j, "'=' expected after the attribute '" + name + "'"};
    j = skipBlanks(s, j + 1);
    const char quote = charAt(s, j);
    if (quote != '"' && quote != '\'')
        return Fault{j, "the value of the attribute '" + name + "' is not quoted"};
    for (++j; j < s.size() && s[j] != quote; ++j) {
        if (s[j] == '<') return Fault{j, "raw '<' in the value of the attribute '" + name + "'"};
        if (s[j] == '&')
            if (std::string bad = badReference(s, j); !bad.empty())
                return Fault{j, bad + " in the value of the attribute '" + name + "'"};
    }
    ++j;
    return std::nullopt;
}

// Where a start tag ends: past "/>" (an empty element) or past '>' (an element opened).
struct TagEnd {
    size_t next = 0;
    bool opens = false;
};

// A start tag at i (s[i] == '<'): its name, then its attributes up to its end.
std::optional<Fault> scanStartTag(const std::string& s, size_t i, TagEnd& end) {
    size_t j = skipName(s, i + 1);
    if (j == i + 1) return Fault{i, "'<' that does not begin a tag"};
    std::unordered_set<std::string> names;
    for (;;) {
        j = skipBlanks(s, j);
        if (charAt(s, j) == '/' && charAt(s, j + 1) == '>') {
            end = {j + 2, false};
            return std::nullopt;
        }
        if (charAt(s, j) == '>' || j >= s.size()) {
            end = {j + 1, true};
            return std::nullopt;
        }
        if (std::optional<Fault> f = scanAttribute(s, j, names)) return f;
    }
}

// What pugixml lets pass but XML does not allow, in text the parser has already taken (so tags
// are balanced and comments, sections and instructions are closed). The first fault, if any.
std::optional<Fault> findFault(const std::string& s) {
    size_t i = startsWith(s, 0, "\xEF\xBB\xBF") ? 3 : 0;
    int depth = 0;
    bool rootSeen = false;
    while (i < s.size()) {
        if (s[i] != '<') {
            if (std::optional<Fault> f = textFault(s, i, depth)) return f;
            ++i;
        } else if (startsWith(s, i, "<!--")) {
            i = skipPast(s, i + 4, "-->");
        } else if (startsWith(s, i, "<![CDATA[")) {
            if (depth == 0) return Fault{i, "text outside the root element"};
            i = skipPast(s, i + 9, "]]>");
        } else if (startsWith(s, i, "<?")) {
            i = skipPast(s, i + 2, "?>");
        } else if (startsWith(s, i, "<!")) {
            i = skipDoctype(s, i);
        } else if (charAt(s, i + 1) == '/') {
            --depth;
            i = skipPast(s, i, ">");
        } else {
            if (depth == 0 && rootSeen) return Fault{i, "a second root element"};
            rootSeen = rootSeen || depth == 0;
            TagEnd end;
            if (std::optional<Fault> f = scanStartTag(s, i, end)) return f;
            if (end.opens) ++depth;
            i = end.next;
        }
    }
    return std::nullopt;
}

} // namespace

FileStatus Parse_Xml(const std::string& bytes, const std::string& path, pugi::xml_document& doc) {
    doc.reset();
    pugi::xml_parse_result r = doc.load_buffer(bytes.data(), bytes.size(), kParseOptions);
    if (!r) {
        doc.reset();
        // The offset counts characters of the parsed text; for the UTF-8 and 8-bit files met in
        // practice it is the byte offset, which gives line and column.
        const size_t offset = r.offset < 0 ? 0 : static_cast<size_t>(r.offset);
        return errorAt(path, bytes, offset, r.description());
    }
    const bool wide = r.encoding == pugi::encoding_utf16_le ||
                      r.encoding == pugi::encoding_utf16_be ||
                      r.encoding == pugi::encoding_utf32_le || r.encoding == pugi::encoding_utf32_be;
    const std::string converted = wide ? toUtf8(bytes, r.encoding) : std::string();
    const std::string& text = wide ? converted : bytes;
    if (std::optional<Fault> f = findFault(text)) {
        doc.reset();
        return errorAt(path, text, f->offset, f->reason);
    }
    return std::nullopt;
}

FileStatus Load_Xml_File(const std::string& path, pugi::xml_document& doc, bool& exists) {
    doc.reset();
    exists = !File_Missing(path);
    if (!exists) return std::nullopt;
    std::string bytes;
    if (auto err = Read_File(path, bytes, kMaxConfigFileBytes)) return err;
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
