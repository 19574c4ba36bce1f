// How every cf40718 command reads its command line: "--" ends the options, so a name that starts
// with a dash is a name after it; an option a command does not take is refused alike by all;
// an option without its value is a usage error.

#include "support/cli/CliFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace cf {
namespace {

namespace fs = std::filesystem;
using test::CliRun;

const std::string kBoatLog = std::string(CF_TEST_DATA) + "/buslog/boat.candump";

class CommandLine : public test::CliFolder {
protected:
    // Runs in the test's folder, where the names below are.
    CliRun In_Dir(std::vector<std::string> args, const std::string& input = {}) {
        return test::Run_Cli(std::move(args), dir, test::CliPlace{dir, input});
    }
};

TEST_F(CommandLine, DoubleDashEndsTheOptionsOfEveryCommandThatTakesFiles) {
    fs::copy(std::string(CF_TEST_DATA) + "/image/example2", dir + "/-conf");
    fs::copy_file(kBoatLog, dir + "/-boat.log");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* out; // in standard output
        const char* err; // in standard error
    } const cases[] = {
        // In this order: the images are built before they are read.
        {{"check", "--", "-conf"}, 0, "", ""},
        {{"build-images", "--", "-conf"}, 0, "", ""},
        {{"inspect", "--", "-conf/bin/bank2.bin"}, 0, "-conf/bin/bank2.bin: ", ""},
        {{"diff", "--", "-conf", "-conf/bin"}, 0, "", ""},
        {{"restore", "--into", "-back", "--", "-conf/bin"},
         0,
         "restored -conf/bin into -back: ParGen.xml, RCobDef.xml\n",
         ""},
        {{"learn", "--", "-boat.log"}, 0, "-boat.log: 485 lines", ""},
        {{"learn", "--into", "-back", "--", "-boat.log"}, 0, "-back/RCobDef.xml: ", ""},
        // After "--" a help option is a name too.
        {{"check", "--", "--help"}, 1, "", "cf40718 check: --help: not a folder here, nor a "},
        {{"learn", "--", "--"}, 1, "", "--"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        const CliRun r = In_Dir(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    // A lone "-" is standard input, not an option.
    const CliRun r = In_Dir({"learn", "-"}, kBoatLog);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("-: 485 lines, 485 frames"), std::string::npos) << r.out;
}

// Every command, an option none of them takes before or after its operands: the same usage
// error, its help, and nothing else done.
TEST_F(CommandLine, EveryCommandRefusesAnUnknownOptionAlike) {
    const std::string folder = conf;
    const std::vector<std::vector<std::string>> operands = {
        {"check", folder},        {"build-images", folder},
        {"inspect", folder},      {"pgn", "heading"},
        {"learn", kBoatLog},      {"listen", "udp:2000"},
        {"diff", folder, folder}, {"restore", folder, "--into", dir + "/back"},
    };
    for (const std::vector<std::string>& call : operands)
        for (const char* bad : {"-q", "--fast", "--into=x"})
            for (const bool first : {true, false}) {
                std::vector<std::string> args = call;
                args.insert(first ? args.begin() + 1 : args.end(), bad);
                SCOPED_TRACE(call[0] + " " + bad + (first ? " first" : " last"));
                const CliRun r = In_Dir(args);
                EXPECT_EQ(r.status, 2);
                EXPECT_EQ(r.out, "");
                const std::string said = "cf40718 " + call[0] + ": unknown option '" + bad +
                                         "'\nusage: cf40718 " + call[0] + " ";
                EXPECT_EQ(r.err.substr(0, said.size()), said) << r.err;
            }
    EXPECT_EQ(fs::directory_iterator(conf), fs::directory_iterator()) << "conf was written";
    EXPECT_FALSE(fs::exists(dir + "/back"));
}

TEST_F(CommandLine, AnOptionWithoutItsValueIsAUsageError) {
    const struct Case {
        std::vector<std::string> args;
        const char* problem;
    } cases[] = {
        {{"learn", kBoatLog, "--into"}, "--into needs a folder"},
        {{"restore", conf, "--into"}, "--into needs a folder"},
        {{"listen", "udp:2000", "--seconds"}, "--seconds needs a whole number from 1 to 604800"},
        {{"listen", "udp:2000", "--save"}, "--save needs a log file to save to"},
        {{"listen", "udp:2000", "--into"}, "--into needs a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        const CliRun r = Cf(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        const std::string said =
            "cf40718 " + c.args[0] + ": " + c.problem + "\nusage: cf40718 " + c.args[0] + " ";
        EXPECT_EQ(r.err.substr(0, said.size()), said) << r.err;
    }
}

} // namespace
} // namespace cf
