// The field decoder's number text for values a float's bits can hold but no digits count: the
// infinities print without undefined arithmetic (the sanitizer build catches it).

#include "core/catalog/FieldDecode.h"

#include <gtest/gtest.h>
#include <limits>

namespace cf {

TEST(FieldDecode, InfiniteNumbersPrintWithoutCountingDigits) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    for (double resolution : {1.0, 1e-6, 0.0}) {
        EXPECT_EQ(Format_Field_Number(kInf, resolution), "inf");
        EXPECT_EQ(Format_Field_Number(-kInf, resolution), "-inf");
    }
}

} // namespace cf
