#include "core/history/HistoryTexts.h"

#include <vector>

namespace cf::history {

const HistoryTexts& English_History_Texts() {
    static const HistoryTexts texts;
    return texts;
}

std::string Fill_Text(const std::string& text, std::initializer_list<std::string> values) {
    const std::vector<std::string> v(values);
    std::string out;
    out.reserve(text.size() + 16);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            size_t n = static_cast<size_t>(text[i + 1] - '1');
            if (n < v.size()) {
                out += v[n];
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace cf::history
