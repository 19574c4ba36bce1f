/*
 * Supplies the English texts and fills in their numbered placeholders. The macro lists expand into
 * one array, so an entry's position there is its index. Text_Of reads the caller's table first and
 * falls back to that array; both Fill_Text overloads share one template.
 */
#include "core/lang/TextTable.h"

#include <iterator>

namespace cf {

namespace {
// The English defaults, in index order.
const char* const kDefaults[] = {
#define CF_TEXT_DEFAULT(name, english) english,
    CF_ORIGINAL_TEXTS(CF_TEXT_DEFAULT) CF_ADDED_TEXTS(CF_TEXT_DEFAULT)
#undef CF_TEXT_DEFAULT
};
static_assert(std::size(kDefaults) == kTextCount, "one English default per entry");
} // namespace

void Build_Default_Texts(std::vector<std::string>& texts) {
    texts.assign(std::begin(kDefaults), std::end(kDefaults));
}

const char* Default_Text(int index) {
    return index >= 0 && index < kTextCount ? kDefaults[index] : "";
}

std::string Text_Of(const std::vector<std::string>* texts, int index) {
    if (texts && index >= 0 && static_cast<size_t>(index) < texts->size())
        return (*texts)[static_cast<size_t>(index)];
    // Reached for a null table, a negative index or a table too short; an empty text stored in the
    // table is returned as it is.
    return Default_Text(index);
}

namespace {
template <class Args> std::string fill(std::string_view pattern, const Args& args) {
    std::string out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            // "%1" means argument 0. With two arguments "%2" is replaced, while "%3" stays in the
            // output; inserted text is not scanned again.
            const size_t n = static_cast<size_t>(pattern[i + 1] - '1');
            if (n < args.size()) {
                out += *(std::begin(args) + static_cast<std::ptrdiff_t>(n));
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}
} // namespace

std::string Fill_Text(std::string_view pattern, std::initializer_list<std::string_view> args) {
    return fill(pattern, args);
}

std::string Fill_Text(std::string_view pattern, const std::vector<std::string>& args) {
    return fill(pattern, args);
}

} // namespace cf
