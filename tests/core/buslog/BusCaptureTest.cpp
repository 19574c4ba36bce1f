// A live capture: lines cut anywhere by a stream, datagrams, frames from an adapter, what is not a
// frame counted by kind, and a saved capture reading back to the same proposals.

#include "core/buslog/BusCapture.h"
#include "core/buslog/BusSourceSpec.h"
#include "core/buslog/LearnProposals.h"
#include "core/buslog/LearnTexts.h"
#include "support/BusTraffic.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>

namespace cf {
namespace {

using test::Boat_Round;
using test::Raw_Line;

// Lines end in CRLF, so a reader of the stream has to drop the CR as well, even when the two
// characters arrive in different pieces.
std::string Boat_Text(int rounds) {
    std::string s;
    for (int r = 0; r < rounds; ++r)
        for (const test::TrafficFrame& f : Boat_Round(r))
            s += Raw_Line(f) + "\r\n";
    return s;
}

// PGN, source, framing, length, frames: what decides a proposal.
std::vector<std::string> Shapes(const BusLogSummary& s) {
    // Gives one line of text per PGN and source, so a failed comparison prints what was seen.
    std::vector<std::string> out;
    for (const BusPgnSeen& p : s.pgns)
        out.push_back(std::to_string(p.pgn) + "/" + std::to_string(p.source) + " " +
                      Bus_Shape_Text(p) + " " + std::to_string(p.frames));
    // Sorted so that the order in which the summary keeps its entries does not matter; the
    // expected list must be in the same text order.
    std::sort(out.begin(), out.end());
    return out;
}

// The last number is the frames of three rounds. A fast packet holds 6 bytes in its first frame
// and 7 in each later one, so 43 bytes take 7 frames, 21 in three rounds. The 134 bytes of ISO
// transport need 20 data frames and one that announces them, 63 in three rounds.
const std::vector<std::string> kBoatShapes3 = {
    "126996/5 ISO transport, 134 bytes 63",
    "129025/3 single frame, 8 bytes 3",
    "129029/3 fast packet, 43 bytes 21",
};

TEST(BusCapture, StreamCutAnywhereGivesTheSameFrames) {
    const std::string text = Boat_Text(3);
    // Pieces of one byte cut at each possible place, 7 and 50 drift against the line length, and
    // the last size gives the text in one piece. substr shortens the final piece by itself.
    for (size_t piece : {size_t{1}, size_t{7}, size_t{50}, text.size()}) {
        BusCapture c;
        for (size_t at = 0; at < text.size(); at += piece)
            c.Add_Bytes(std::string_view(text).substr(at, piece));
        c.End_Stream();
        EXPECT_EQ(Shapes(c.Summary()), kBoatShapes3) << "pieces of " << piece;
        EXPECT_EQ(c.Frames(), 3u * test::kBoatRoundFrames);
        // No half line may have been taken for a line of its own, which would show up here as
        // skipped.
        EXPECT_EQ(c.Summary().Skipped_Count(), 0u);
    }
}

TEST(BusCapture, WhatIsNotAFrameIsCountedByKind) {
    BusCapture c;
    // Two lines: one that is not a frame and one that is empty.
    c.Add_Bytes("hello gateway\n\n");
    // Neither piece alone tells where the line ends. The two together must count as one line that
    // is too long, not two, and what follows the line feed must be read again as usual.
    c.Add_Bytes(std::string(kMaxLogLine, 'x')); // one line far too long, in two pieces
    c.Add_Bytes(std::string(kMaxLogLine, 'y') + "\n");
    c.Add_Bytes("can0 123#0102\n");          // 11-bit
    // This line stays waiting until End_Stream, which must take it as complete.
    c.Add_Bytes(Raw_Line(Boat_Round(0)[0])); // the last line has no line end
    c.End_Stream();
    // An empty datagram counts as an empty line. The next one holds two lines, and the line feed
    // at its end adds no third.
    c.Add_Datagram("");
    c.Add_Datagram("junk\n" + Raw_Line(Boat_Round(0)[0]) + "\n");
    c.Add_Skip(LogSkip::ErrorFrame);
    CanFrame f;
    // PGN 129025 from source 3, the same pair as the first frame of the boat, which is why the
    // summary has a single entry below.
    f.id = 0x09F80103;
    f.length = 8;
    c.Add_Frame(f);

    const BusLogSummary s = c.Summary();
    EXPECT_EQ(c.Frames(), 3u);
    // Five lines from the stream, one for the empty datagram, two from the second datagram, the
    // reported skip and the adapter's frame: ten in all.
    EXPECT_EQ(s.lines, 10u);
    EXPECT_EQ(s.skipped[size_t(LogSkip::NotAFrame)].count, 2u);
    EXPECT_EQ(s.skipped[size_t(LogSkip::EmptyLine)].count, 2u);
    EXPECT_EQ(s.skipped[size_t(LogSkip::LineTooLong)].count, 1u);
    EXPECT_EQ(s.skipped[size_t(LogSkip::StandardId)].count, 1u);
    EXPECT_EQ(s.skipped[size_t(LogSkip::ErrorFrame)].count, 1u);
    ASSERT_EQ(s.pgns.size(), 1u);
    EXPECT_TRUE(s.pgns[0].timed); // frames get the time they arrived
}

TEST(BusCapture, SavedCaptureReadsBackToTheSameProposals) {
    test::TempDir dir;
    BusCapture c;
    // The first line is skipped live and must not reach the saved file, so reading back finds
    // nothing to skip.
    c.Add_Bytes("a line that is no frame\n" + Boat_Text(3));
    c.End_Stream();
    const std::string path = dir / "capture.log";
    ASSERT_FALSE(c.Save(path));
    const BusLogRead back = Read_Bus_Log(path);
    ASSERT_FALSE(back.error);
    EXPECT_EQ(back.summary.Skipped_Count(), 0u);
    const std::vector<LearnProposal> live = Learn_Proposals(c.Summary());
    const std::vector<LearnProposal> read = Learn_Proposals(back.summary);
    // Stops the test when the sizes differ, because the loop below uses one index for both lists.
    ASSERT_EQ(read.size(), live.size());
    for (size_t i = 0; i < live.size(); ++i) {
        EXPECT_EQ(read[i].seen.pgn, live[i].seen.pgn);
        EXPECT_EQ(read[i].seen.source, live[i].seen.source);
        EXPECT_EQ(read[i].seen.frames, live[i].seen.frames);
        EXPECT_EQ(read[i].seen.messages, live[i].seen.messages);
        // Rates are compared as the text a user sees, which leaves room for tiny differences
        // between the two computed numbers.
        EXPECT_EQ(Rate_Text(read[i].seen.Rate()), Rate_Text(live[i].seen.Rate()));
        EXPECT_EQ(read[i].row.MultiFrame, live[i].row.MultiFrame);
        EXPECT_EQ(read[i].row.FastPacket, live[i].row.FastPacket);
        EXPECT_EQ(read[i].row.NByte, live[i].row.NByte);
    }
    // The first line as candump -L writes it.
    const std::string first = dir.read("capture.log").substr(0, 52);
    // With ten digits of seconds the line takes 51 characters with its line feed, so the 52 taken
    // above hold all of it. The time itself varies and is checked by its closing bracket alone.
    EXPECT_NE(first.find(") can0 09F80103#1032541A90785604\n"), std::string::npos) << first;
}

TEST(BusCapture, WholeMessagesOfGatewayLinesAreLearnedNotSaved) {
    test::TempDir dir;
    BusCapture c;
    // One line carries a whole message of 9 bytes, more than the 8 of a CAN frame. The capture can
    // learn from it, but there are no frames to write, so the saved log is empty. The source is
    // 0x23, the start of the second field.
    c.Add_Bytes("A173321.107 23FF7 1F513 012F3070002F30709F\n");
    const BusLogSummary s = c.Summary();
    ASSERT_EQ(s.pgns.size(), 1u);
    EXPECT_EQ(s.pgns[0].pgn, 0x1F513u);
    EXPECT_TRUE(s.pgns[0].timed);
    // Its 9 bytes, all of them, reach the values of the data map.
    const SeenPayload* p = c.Payloads().Find(0x1F513, 0x23);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->data,
              (std::vector<uint8_t>{0x01, 0x2F, 0x30, 0x70, 0x00, 0x2F, 0x30, 0x70, 0x9F}));
    ASSERT_FALSE(c.Save(dir / "capture.log"));
    EXPECT_EQ(dir.read("capture.log"), "");
}

TEST(BusCapture, NothingReceivedSavesAnEmptyLog) {
    test::TempDir dir;
    BusCapture c;
    // Saving nothing is no error and still makes the file. Saving into a folder that does not
    // exist is one.
    ASSERT_FALSE(c.Save(dir / "empty.log"));
    EXPECT_EQ(dir.read("empty.log"), "");
    EXPECT_TRUE(c.Save(dir / "no-such-folder/x.log"));
}

// A bound on what is kept for saving: the capture stops taking anything at it and keeps what
// came before, summary and saved log alike. A capture that keeps no frames is never full.
TEST(BusCapture, StopsAtItsBoundKeepingWhatCameBefore) {
    test::TempDir dir;
    const std::string text = Boat_Text(3);
    // The first argument says whether frames are kept for saving, the second is the bound in
    // bytes. Both captures get the same bound, so the difference between them comes from keeping
    // frames.
    BusCapture bounded(true, 1000);
    BusCapture summaryOnly(false, 1000);
    for (BusCapture* c : {&bounded, &summaryOnly}) {
        c->Add_Bytes(text);
        c->End_Stream();
    }
    EXPECT_TRUE(bounded.Full());
    EXPECT_GT(bounded.Frames(), 0u);
    EXPECT_LT(bounded.Frames(), 3u * test::kBoatRoundFrames);
    ASSERT_FALSE(bounded.Save(dir / "bounded.log"));
    const std::string saved = dir.read("bounded.log");
    EXPECT_LE(saved.size(), 1000u);
    // Each frame in the summary is one line in the file, so neither may run ahead of the other
    // when the bound is reached.
    EXPECT_EQ(static_cast<uint64_t>(std::count(saved.begin(), saved.end(), '\n')),
              bounded.Frames());

    EXPECT_FALSE(summaryOnly.Full());
    EXPECT_EQ(summaryOnly.Frames(), 3u * test::kBoatRoundFrames);
    EXPECT_EQ(Shapes(summaryOnly.Summary()), kBoatShapes3);
}

// Frames of more PGN and source pairs than the learner keeps (65,536), from an adapter and as
// text lines: every frame heard is saved, the learner's bound is its own and the summary says it.
struct PastPairsCase {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    bool asText;
};

class BusCapturePastPairs : public ::testing::TestWithParam<PastPairsCase> {};

TEST_P(BusCapturePastPairs, SavesEveryFrameHeard) {
    constexpr uint32_t kPairs = 70000; // 512 PGNs (both data pages) times 256 sources, in part
    test::TempDir dir;
    // A bound large enough for all 70,000 frames, so that the learner's limit is the one reached.
    BusCapture c(true, kMaxCaptureBytes);
    std::string text;
    uint32_t lastId = 0;
    for (uint32_t k = 0; k < kPairs; ++k) {
        // Bit 16 of k chooses the data page, bits 8 to 15 the low byte of the PGN, and the low 8
        // bits the source, so no pair repeats. For k = 65536 this is PGN 0x1FF00 from source 0,
        // the first pair past the learner's limit; the last, k = 69999, is 0x1FF11 from 0x6F with
        // id 19FF116F.
        const uint32_t pgn = (k >> 8 & 0x100 ? 0x1FF00 : 0xFF00) | (k >> 8 & 0xFF);
        CanFrame f;
        f.id = 0x18000000u | pgn << 8 | (k & 0xFF);
        f.length = 8;
        f.hasTime = true;
        f.timeUs = 1765700000000000 + k;
        lastId = f.id;
        if (GetParam().asText) {
            char line[64];
            // The six digits with leading zeros matter: 5 microseconds must be written as .000005,
            // not .5.
            std::snprintf(line, sizeof line, "(%lld.%06lld) can0 %08X#0001020304050607\n",
                          static_cast<long long>(f.timeUs / 1000000),
                          static_cast<long long>(f.timeUs % 1000000), f.id);
            text += line;
        } else {
            c.Add_Frame(f);
        }
    }
    if (GetParam().asText) {
        c.Add_Bytes(text);
        c.End_Stream();
    }
    // Saved counts the frames kept for the file, Frames those the learner took. The other 70000 -
    // 65536 = 4464 are counted as TooManyPgns, not dropped in silence.
    EXPECT_EQ(c.Saved(), kPairs);
    EXPECT_EQ(c.Frames(), 65536u);
    EXPECT_EQ(c.Summary().skipped[static_cast<size_t>(LogSkip::TooManyPgns)].count,
              kPairs - 65536u);
    ASSERT_FALSE(c.Save(dir / "capture.log"));
    const std::string saved = dir.read("capture.log");
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), kPairs);
    char last[32];
    // The id of the last frame lies past the learner's limit, so finding it shows that the file
    // was not cut there.
    std::snprintf(last, sizeof last, " can0 %08X#", lastId);
    EXPECT_NE(saved.find(last), std::string::npos) << "the last pair, past the bound";
}

INSTANTIATE_TEST_SUITE_P(Sources, BusCapturePastPairs,
                         ::testing::Values(PastPairsCase{"Adapter", false},
                                           PastPairsCase{"TextLines", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SourceCase {
    const char* text;
    const char* canonical; // nullptr: refused
};

class BusSourceText : public ::testing::TestWithParam<SourceCase> {};

TEST_P(BusSourceText, ReadsAndWritesBack) {
    // A parse gives a source or an error text, and a refused text must have both: no source and
    // something to show the user.
    const BusSourceParse p = Parse_Bus_Source(GetParam().text);
    if (!GetParam().canonical) {
        EXPECT_FALSE(p.source);
        EXPECT_FALSE(p.error.empty());
        return;
    }
    ASSERT_TRUE(p.source) << p.error;
    // Writing back gives the canonical form, which need not be the text that was read.
    EXPECT_EQ(Bus_Source_Text(*p.source), GetParam().canonical);
}

// A serial speed of 115200 is left out when written back, while 38400 stays. Ports run from 1 to
// 65535, so 0 and 65536 are refused. A CAN channel may hold colons itself: what follows the
// adapter's name is kept whole. A word in the place of the speed is refused, not taken as part of
// the path.
INSTANTIATE_TEST_SUITE_P(
    Cases, BusSourceText,
    ::testing::Values(SourceCase{"can:socketcan:can0", "can:socketcan:can0"},
                      SourceCase{"can:virtualcan:tcp://127.0.0.1:4000/can1",
                                 "can:virtualcan:tcp://127.0.0.1:4000/can1"},
                      SourceCase{"tcp:192.168.2.205:1457", "tcp:192.168.2.205:1457"},
                      SourceCase{"udp:2000", "udp:2000"},
                      SourceCase{"udp:127.0.0.1:2000", "udp:127.0.0.1:2000"},
                      SourceCase{"serial:/dev/ttyUSB0", "serial:/dev/ttyUSB0"},
                      SourceCase{"serial:/dev/ttyUSB0:115200", "serial:/dev/ttyUSB0"},
                      SourceCase{"serial:/dev/ttyUSB0:38400", "serial:/dev/ttyUSB0:38400"},
                      SourceCase{"can:socketcan", nullptr}, SourceCase{"can::can0", nullptr},
                      SourceCase{"tcp:host", nullptr}, SourceCase{"tcp:host:0", nullptr},
                      SourceCase{"tcp:host:65536", nullptr}, SourceCase{"tcp::1457", nullptr},
                      SourceCase{"udp:", nullptr}, SourceCase{"udp:port", nullptr},
                      SourceCase{"serial:", nullptr},
                      SourceCase{"serial:/dev/ttyUSB0:fast", nullptr},
                      SourceCase{"file:boat.log", nullptr}, SourceCase{"", nullptr}));

} // namespace
} // namespace cf
