#include "core/editors/ReceiveCellRules.h"

#include "core/editors/ReceiveTable.h"
#include "core/fs/FileReader.h"
#include "core/lang/TextTable.h"
#include "core/workspace/Utf8.h"

#include <cstdint>
#include <cstdio>

namespace cf {

namespace {

// The code point of the valid sequence of `n` bytes at `i`.
uint32_t codePoint(std::string_view s, size_t i, size_t n) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
    if (n == 1) return b(0);
    uint32_t cp = b(0) & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
    for (size_t k = 1; k < n; ++k)
        cp = cp << 6 | (b(k) & 0x3F);
    return cp;
}

// Characters XML 1.0 holds: tab, line feed, carriage return, U+0020 .. U+D7FF, U+E000 ..
// U+FFFD and U+10000 on (the surrogates are no UTF-8).
bool xmlCharacter(uint32_t cp) {
    return cp == 0x09 || cp == 0x0A || cp == 0x0D || (cp >= 0x20 && cp != 0xFFFE && cp != 0xFFFF);
}

// A full table of cells at their bounds, every character escaped at its longest ("&quot;", six
// bytes; no character of UTF-8 takes more), with the names of the attributes: still a file far
// below what the readers take.
constexpr size_t kRowMarkup = 200; // <row DataPage="1" PGN="" ... Mnemonic=""/>
static_assert(kReceiveRows * (kRowMarkup + 6 * (kMaxMnemonicChars + 9 * kMaxCellChars)) <
              kMaxConfigFileBytes / 4);

} // namespace

size_t Max_Cell_Chars(int column) {
    return column == kColMnemonic ? kMaxMnemonicChars : kMaxCellChars;
}

std::optional<CellProblem> Cell_Problem(int column, std::string_view text) {
    const size_t max = Max_Cell_Chars(column);
    size_t chars = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t n = Utf8_Sequence_Length(text, i);
        if (n == 0) return CellProblem{kTxNotUtf8, {}};
        if (const uint32_t cp = codePoint(text, i, n); !xmlCharacter(cp)) {
            char name[16];
            std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
            return CellProblem{kTxCellControl, name};
        }
        if (++chars > max) return CellProblem{kTxCellTooLong, std::to_string(max)};
        i += n;
    }
    return std::nullopt;
}

std::string Text_Excerpt(std::string_view text, size_t maxBytes) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const size_t n = Utf8_Sequence_Length(text, i);
        const size_t take = n ? n : 1; // a byte that is no UTF-8 is shown as \xNN
        if (i + take > maxBytes) break;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (n == 0 || c < 0x20 || c == 0x7F) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02X", c);
            out += esc;
        } else {
            if (c == '"' || c == '\\') out += '\\';
            out.append(text.substr(i, take));
        }
        i += take;
    }
    if (i < text.size()) out += "...";
    return out;
}

} // namespace cf
