#include "core/workspace/XmlFile.h"

#include "core/fs/AtomicFile.h"
#include "core/fs/FileKind.h"
#include "core/fs/FileReader.h"
#include "core/workspace/Utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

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
        Append_Utf8(out, c);
    }
    return out;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The characters a name may hold here: all but blanks, the markup characters and NUL.
struct NameChars {
    bool in[256] = {};
    constexpr NameChars() {
        for (int c = 0; c < 256; ++c)
            in[c] = true;
        for (unsigned char c : std::string_view(" \t\r\n=/><\"'&;", 13))
            in[c] = false;
        in[0] = false;
    }
};
constexpr NameChars kNameChars;

bool isNameChar(char c) {
    return kNameChars.in[static_cast<unsigned char>(c)];
}

struct Fault {
    size_t offset;
    std::string reason;
};

char charAt(std::string_view s, size_t k) {
    return k < s.size() ? s[k] : '\0';
}

bool startsWith(std::string_view s, size_t k, std::string_view p) {
    return s.substr(std::min(k, s.size()), p.size()) == p;
}

// Past the first `end` from `from`, or the end of the text.
size_t skipPast(std::string_view s, size_t from, std::string_view end) {
    const size_t j = s.find(end, from);
    return j == std::string_view::npos ? s.size() : j + end.size();
}

size_t skipBlanks(std::string_view s, size_t j) {
    while (j < s.size() && isBlank(s[j]))
        ++j;
    return j;
}

size_t skipName(std::string_view s, size_t j) {
    while (j < s.size() && isNameChar(s[j]))
        ++j;
    return j;
}

// The reference at k (s[k] == '&'): empty when it is one XML defines, else what is wrong.
std::string badReference(std::string_view s, size_t k) {
    const size_t n = s.size();
    size_t j = k + 1;
    while (j < n && j - k <= 64 && isNameChar(s[j]))
        ++j;
    const std::string_view name = s.substr(k + 1, j - k - 1);
    if (charAt(s, j) != ';' || name.empty()) return "'&' that does not begin a reference";
    if (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos")
        return {};
    if (name[0] == '#') {
        const bool hex = name.size() > 1 && name[1] == 'x';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        const char* allowed = hex ? "0123456789abcdefABCDEF" : "0123456789";
        if (!digits.empty() && digits.find_first_not_of(allowed) == std::string_view::npos)
            return {};
        return "malformed character reference '&" + std::string(name) + ";'";
    }
    return "undefined entity '&" + std::string(name) + ";'";
}

// The text from i up to the next tag (or the end), `depth` elements deep: its first fault, and
// `i` moved to the '<' that ends it.
std::optional<Fault> scanText(std::string_view s, size_t& i, int depth) {
    size_t lt = s.find('<', i);
    if (lt == std::string_view::npos) lt = s.size();
    for (size_t k = i; k < lt; ++k) {
        const char c = s[k];
        if (depth == 0 && !isBlank(c)) return Fault{k, "text outside the root element"};
        if (c == '&')
            if (std::string bad = badReference(s, k); !bad.empty()) return Fault{k, bad};
    }
    i = lt;
    return std::nullopt;
}

// Past a document type declaration at i ("<!"): its closing '>', past any internal subset.
size_t skipDoctype(std::string_view s, size_t i) {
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

// The attribute names of one tag seen so far: compared one by one while there are few (as in
// every file this tool writes), through a hash set beyond that. One serves every tag of a scan.
class AttributeNames {
public:
    // A new tag: no name seen yet.
    void Clear() {
        count_ = 0;
        if (manyInUse_) many_.clear();
        manyInUse_ = false;
    }

    // False when `name` (never empty) was seen before.
    bool Insert(std::string_view name) {
        if (!manyInUse_) {
            const uint32_t key = keyOf(name);
            for (size_t k = 0; k < count_; ++k)
                if (few_[k].key == key && few_[k].name == name) return false;
            if (count_ < kFew) {
                few_[count_++] = {key, name};
                return true;
            }
            for (const Seen& seen : few_)
                many_.insert(seen.name);
            manyInUse_ = true;
        }
        return many_.insert(name).second;
    }

private:
    // A name's length and three of its characters: names that differ there (nearly all) are
    // told apart without comparing them whole.
    static uint32_t keyOf(std::string_view n) {
        const auto at = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(n[i])); };
        return static_cast<uint32_t>(std::min<size_t>(n.size(), 255)) << 24 | at(0) << 16 |
               at(n.size() / 2) << 8 | at(n.size() - 1);
    }
    struct Seen {
        uint32_t key;
        std::string_view name;
    };
    static constexpr size_t kFew = 32;
    std::array<Seen, kFew> few_;
    size_t count_ = 0;
    bool manyInUse_ = false;
    std::unordered_set<std::string_view> many_;
};

// One attribute of a tag, from its name at j to past its value's closing quote (j is moved
// there); the fault when it is not name="value" with a value XML allows, or a name seen before.
std::optional<Fault> scanAttribute(std::string_view s, size_t& j, AttributeNames& names) {
    const size_t nameStart = j;
    j = skipName(s, j);
    const std::string_view name = s.substr(nameStart, j - nameStart);
    if (name.empty()) return Fault{j, "unexpected character in a tag"};
    auto named = [&](const char* before, const char* after = "'") {
        return std::string(before) + std::string(name) + after;
    };
    if (!names.Insert(name)) return Fault{nameStart, named("the attribute '", "' appears twice")};
    j = skipBlanks(s, j);
    if (charAt(s, j) != '=') return Fault{j, named("'=' expected after the attribute '")};
    j = skipBlanks(s, j + 1);
    const char quote = charAt(s, j);
    if (quote != '"' && quote != '\'')
        return Fault{j, named("the value of the attribute '", "' is not quoted")};
    // The value, up to its closing quote (or the end of the text), looked through once: most
    // hold neither '<' nor '&'.
    size_t k = j + 1;
    for (; k < s.size() && s[k] != quote; ++k) {
        if (s[k] == '<') return Fault{k, named("raw '<' in the value of the attribute '")};
        if (s[k] != '&') continue;
        if (std::string bad = badReference(s, k); !bad.empty())
            return Fault{k, bad + named(" in the value of the attribute '")};
    }
    j = k + 1;
    return std::nullopt;
}

// Where a start tag ends: past "/>" (an empty element) or past '>' (an element opened).
struct TagEnd {
    size_t next = 0;
    bool opens = false;
};

// A start tag at i (s[i] == '<'): its name, then its attributes up to its end.
std::optional<Fault> scanStartTag(std::string_view s, size_t i, AttributeNames& names,
                                  TagEnd& end) {
    size_t j = skipName(s, i + 1);
    if (j == i + 1) return Fault{i, "'<' that does not begin a tag"};
    names.Clear();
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
std::optional<Fault> findFault(std::string_view s) {
    size_t i = startsWith(s, 0, "\xEF\xBB\xBF") ? 3 : 0;
    int depth = 0;
    bool rootSeen = false;
    AttributeNames names;
    while (i < s.size()) {
        if (s[i] != '<') {
            if (std::optional<Fault> f = scanText(s, i, depth)) return f;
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
            if (std::optional<Fault> f = scanStartTag(s, i, names, end)) return f;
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
    const bool wide =
        r.encoding == pugi::encoding_utf16_le || r.encoding == pugi::encoding_utf16_be ||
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

namespace {

// pugixml's output gathered into a string, without a stream between.
class StringWriter : public pugi::xml_writer {
public:
    explicit StringWriter(std::string& out) : out_(out) {}
    void write(const void* data, size_t size) override {
        out_.append(static_cast<const char*>(data), size);
    }

private:
    std::string& out_;
};

} // namespace

std::string Xml_Bytes(const pugi::xml_document& doc) {
    std::string bytes;
    StringWriter out(bytes);
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return bytes;
}

FileStatus Save_Xml_File(const pugi::xml_document& doc, const std::string& path) {
    return Write_File_Atomic(path, Xml_Bytes(doc));
}

} // namespace cf
