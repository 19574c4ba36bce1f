#pragma once
// The set-up of the command tests: a folder of the test's own with an empty configuration
// folder in it, and cf40718 run with its outputs caught there.

#include "support/TempDir.h"
#include "support/cli/CliRun.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace cf::test {

class CliFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(tmp_.path().empty()) << "no temporary folder";
        dir = tmp_.path();
        conf = dir + "/conf";
        std::filesystem::create_directory(conf);
    }

    // Runs cf40718 with the arguments, its outputs caught in the test's folder.
    CliRun Cf(std::vector<std::string> args) { return Run_Cli(std::move(args), dir); }

    std::string dir;  // the test's folder, removed with everything in it at the end
    std::string conf; // dir/conf, empty at the start

private:
    TempDir tmp_;
};

} // namespace cf::test
