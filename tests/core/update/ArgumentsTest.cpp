/*
 * Runs a table of command lines through the splitter, pinning that blanks and tabs separate
 * arguments, that double quotes group text and are dropped, and that backslashes stay in place.
 */
#include "core/update/Arguments.h"

#include <gtest/gtest.h>

namespace cf {
namespace {

using Args = std::vector<std::string>;

struct SplitCase {
    const char* input;
    Args expected;
};

class SplitArguments : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitArguments, Splits) {
    EXPECT_EQ(Split_Arguments(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitArguments,
    testing::Values(SplitCase{"", {}}, SplitCase{"   \t ", {}}, SplitCase{"a", {"a"}},
                    SplitCase{"  a   b\tc  ", {"a", "b", "c"}},
                    SplitCase{R"("/my dir/sim.sim" next)", {"/my dir/sim.sim", "next"}},
                    SplitCase{R"("/p/Boat One/bin/")", {"/p/Boat One/bin/"}},
                    SplitCase{R"(a"b c"d)", {"ab cd"}}, // quotes group inside a word
                    SplitCase{R"("" x)", {"", "x"}},    // an empty quoted argument
                    SplitCase{R"(x "")", {"x", ""}},
                    SplitCase{R"("open ended)", {"open ended"}}, // unclosed quote runs to the end
                    SplitCase{R"(\\.\COM3 FW)", {R"(\\.\COM3)", "FW"}}, // backslashes are plain
                    SplitCase{R"(C:\x\" y)", {R"(C:\x\ y)"}}));

} // namespace
} // namespace cf
