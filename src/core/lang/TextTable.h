#pragma once
// The text table: every user-visible text, addressed by a zero-based index.

#include <string>
#include <vector>

namespace cf {

inline constexpr int kTextCount = 156;

// Empties the table and fills it with the 156 English defaults, in index order.
void Build_Default_Texts(std::vector<std::string>& texts);

} // namespace cf
