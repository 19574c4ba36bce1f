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

// What pugixml lets pass but XML does not allow, in text the parser has already taken (so tags
// are balanced and comments, sections and instructions are closed). The first fault, if any.
std::optional<Fault> findFault(const std::string& s) {
    const size_t n = s.size();
    auto at = [&](size_t k) { return k < n ? s[k] : '\0'; };
    auto startsWith = [&](size_t k, const char* p) { return s.compare(k, std::strlen(p), p) == 0; };
    auto skipPast = [&](size_t from, const char* end) {
        size_t j = s.find(end, from);
        return j == std::string::npos ? n : j + std::strlen(end);
    };
    // The reference at k (s[k] == '&'): empty when it is one XML defines.
    auto badReference = [&](size_t k) -> std::string {
        size_t j = k + 1;
        while (j < n && j - k <= 64 && isNameChar(s[j]))
            ++j;
        const std::string name = s.substr(k + 1, j - k - 1);
        if (at(j) != ';' || name.empty()) return "'&' that does not begin a reference";
        if (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos")
            return {};
        if (name[0] == '#') {
            const bool hex = name.size() > 1 && name[1] == 'x';
            const std::string digits = name.substr(hex ? 2 : 1);
            const char* allowed = hex ? "0123456789abcdefABCDEF" : "0123456789";
            if (!digits.empty() && digits.find_first_not_of(allowed) == std::string::npos)
                return {};
            return "malformed character reference '&" + name + ";'";
        }
        return "undefined entity '&" + name + ";'";
    };

    size_t i = 0;
    if (startsWith(0, "\xEF\xBB\xBF")) i = 3;
    int depth = 0;
    bool rootSeen = false;
    while (i < n) {
        const char c = s[i];
        if (c != '<') {
            if (depth == 0 && !isBlank(c)) return Fault{i, "text outside the root element"};
            if (c == '&')
                if (std::string bad = badReference(i); !bad.empty()) return Fault{i, bad};
            ++i;
            continue;
        }
        if (startsWith(i, "<!--")) {
            i = skipPast(i + 4, "-->");
        } else if (startsWith(i, "<![CDATA[")) {
            if (depth == 0) return Fault{i, "text outside the root element"};
            i = skipPast(i + 9, "]]>");
        } else if (startsWith(i, "<?")) {
            i = skipPast(i + 2, "?>");
        } else if (startsWith(i, "<!")) {
            // A document type declaration: to its closing '>', past any internal subset.
            int brackets = 0;
            char quote = 0;
            size_t j = i + 2;
            for (; j < n; ++j) {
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
            i = j + 1;
        } else if (at(i + 1) == '/') {
            --depth;
            i = skipPast(i, ">");
        } else {
            if (depth == 0 && rootSeen) return Fault{i, "a second root element"};
            const bool top = depth == 0;
            size_t j = i + 1;
            while (j < n && isNameChar(s[j]))
                ++j;
            if (j == i + 1) return Fault{i, "'<' that does not begin a tag"};
            std::unordered_set<std::string> names;
            for (;;) {
                while (j < n && isBlank(s[j]))
                    ++j;
                if (at(j) == '/' && at(j + 1) == '>') {
                    j += 2;
                    break;
                }
                if (at(j) == '>' || j >= n) {
                    ++j;
                    ++depth;
                    break;
                }
                const size_t nameStart = j;
                while (j < n && isNameChar(s[j]))
                    ++j;
                const std::string name = s.substr(nameStart, j - nameStart);
                if (name.empty()) return Fault{j, "unexpected character in a tag"};
                if (!names.insert(name).second)
                    return Fault{nameStart, "the attribute '" + name + "' appears twice"};
                while (j < n && isBlank(s[j]))
                    ++j;
                if (at(j) != '=') return Fault{j, "'=' expected after the attribute '" + name + "'"};
                ++j;
                while (j < n && isBlank(s[j]))
                    ++j;
                const char quote = at(j);
                if (quote != '"' && quote != '\'')
                    return Fault{j, "the value of the attribute '" + name + "' is not quoted"};
                for (++j; j < n && s[j] != quote; ++j) {
                    if (s[j] == '<')
                        return Fault{j, "raw '<' in the value of the attribute '" + name + "'"};
                    if (s[j] == '&')
                        if (std::string bad = badReference(j); !bad.empty())
                            return Fault{j, bad + " in the value of the attribute '" + name + "'"};
                }
                ++j;
            }
            rootSeen = rootSeen || top;
            i = j;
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
