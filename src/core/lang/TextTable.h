#pragma once
// The text table: every user-visible text, addressed by a zero-based index. Entries 0 to 155 are
// the texts of the original windows, listed in OriginalTexts.h; the entries after them are listed
// in AddedTexts.h.

#include "core/lang/AddedTexts.h"
#include "core/lang/OriginalTexts.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace cf {

// The entries of the original windows, 0 to 155. A language file that names only these still
// loads; the later entries keep their English defaults.
inline constexpr int kFirstTextCount = 156;

// The names of the entries: the original ones from 0, the added ones after them.
enum TextId : int {
#define CF_TEXT_ID(name, english) name,
    CF_ORIGINAL_TEXTS(CF_TEXT_ID) CF_ADDED_TEXTS(CF_TEXT_ID)
#undef CF_TEXT_ID
        kTxEndOfTable
};

#define CF_TEXT_ONE(name, english) +1
static_assert(0 CF_ORIGINAL_TEXTS(CF_TEXT_ONE) == kFirstTextCount,
              "OriginalTexts.h lists the entries 0 to 155");
#undef CF_TEXT_ONE
static_assert(kTxImportBusLog == kFirstTextCount, "AddedTexts.h starts at entry 156");

// The number of entries, and the bound (exclusive) of the indices a language file may name.
inline constexpr int kTextCount = kTxEndOfTable;

// Empties the table and fills it with the English defaults, in index order.
void Build_Default_Texts(std::vector<std::string>& texts);

// The English default of entry `index`; empty out of range.
const char* Default_Text(int index);

// Entry `index` of `texts`, or its English default when there is no table or the table is too
// short for it (command-line output is English: it passes no table).
std::string Text_Of(const std::vector<std::string>* texts, int index);

// `pattern` with "%1" .. "%9" replaced by the arguments, in one pass (an argument is never read
// as a pattern). A placeholder without an argument stays as it is; "%%" is not special.
std::string Fill_Text(std::string_view pattern, std::initializer_list<std::string_view> args);
std::string Fill_Text(std::string_view pattern, const std::vector<std::string>& args);

} // namespace cf
