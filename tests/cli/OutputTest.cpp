// Standard output that cannot be written (a full disk, a pipe whose reader has gone) is a failure
// of every command: said on standard error, with an exit status that is not 0.

#include "support/cli/CliFolder.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace cf {
namespace {

namespace fs = std::filesystem;
using test::CliRun;

const std::string kData = CF_TEST_DATA;

class Output : public test::CliFolder {
protected:
    void SetUp() override {
        CliFolder::SetUp();
        fs::copy(kData + "/image/example2", conf, fs::copy_options::recursive);
        fs::create_directories(dir + "/ws/PROJECTS/Boat");
        ASSERT_EQ(Cf({"build-images", conf}).status, 0);
    }
    // Runs with standard output on `file`, or on a pipe nobody reads when `file` is empty.
    CliRun Run_Into(std::vector<std::string> args, const std::string& file) {
        if (!file.empty())
            return test::Run_Cli(std::move(args), dir, test::CliPlace{{}, {}, {}, file});
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return {};
        ::close(fds[0]); // the reader is gone before anything is written
        CliRun r = test::Run_Cli(std::move(args), dir, test::CliPlace{{}, {}, {}, {}, fds[1]});
        ::close(fds[1]);
        return r;
    }
};

TEST_F(Output, EveryCommandFailsWhenItsOutputCannotBeWritten) {
    struct Case {
        std::vector<std::string> args;
        std::string who; // the start of the line on standard error
        int status;
    } const cases[] = {
        {{"list", dir + "/ws"}, "cf40718 list", 1},
        {{"list", dir + "/ws", "--format", "json"}, "cf40718 list", 1},
        {{"map", conf}, "cf40718 map", 1},
        {{"check", conf}, "cf40718 check", 1},
        {{"learn", kData + "/buslog/boat.candump"}, "cf40718 learn", 1},
        {{"pgn", "129025"}, "cf40718 pgn", 1},
        {{"inspect", conf + "/bin/bank2.bin"}, "cf40718 inspect", 1},
        {{"table", conf, "--csv"}, "cf40718 table", 1},
        {{"build-images", conf}, "cf40718 build-images", 1},
        {{"restore", conf + "/bin", "--into", dir + "/back"}, "cf40718 restore", 1},
        // diff's 1 says that something changes: a failure to write is 2, as its other errors.
        {{"diff", conf, conf + "/bin"}, "cf40718 diff", 2},
        {{"check", "--help"}, "cf40718 check", 1},
        {{"--help"}, "cf40718", 1},
        {{"--version"}, "cf40718", 1},
    };
    struct Sink {
        const char* file; // empty: a closed pipe
        const char* why;
    } const sinks[] = {{"/dev/full", "No space left on device"}, {"", "Broken pipe"}};
    for (const Sink& sink : sinks)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args.back() : "") + " into " +
                         (*sink.file ? sink.file : "a closed pipe"));
            fs::remove_all(dir + "/back");
            const CliRun r = Run_Into(c.args, sink.file);
            EXPECT_EQ(r.status, c.status) << r.err;
            EXPECT_NE(r.err.find(c.who + ": cannot write the output: " + sink.why + "\n"),
                      std::string::npos)
                << r.err;
        }
}

} // namespace
} // namespace cf
