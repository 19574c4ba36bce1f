// What a bus log says about every PGN and source, the rows proposed for it, and adding them to a
// receive table.

#include "core/buslog/AddLearnedRows.h"
#include "core/buslog/BusLogLearner.h"
#include "core/buslog/LearnProposals.h"
#include "core/buslog/LearnTexts.h"
#include "core/editors/ReceiveChecks.h"
#include "core/lang/TextTable.h"
#include "support/ReceiveRows.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace cf {
namespace {

// The reference log: the other formats of the same traffic are compared with what this one yields.
const std::string kBoatLog = std::string(CF_TEST_DATA) + "/buslog/boat.candump";

// Frames written as candump -l lines, then learnt.
class Log {
public:
    // The identifier is written with eight hex digits, which marks a 29-bit one in this format.
    // Each line goes to the learner at once, so the order of the calls is the order of the log.
    // Returning the object lets calls be chained.
    Log& frame(double t, uint32_t id, std::vector<uint8_t> data) {
        char head[64];
        std::snprintf(head, sizeof head, "(%.6f) can0 %08X#", t, id);
        std::string line = head;
        for (uint8_t b : data) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", b);
            line += hex;
        }
        // Line numbers start at 1, hence the increment before use.
        learner_.Add_Line(line, ++lines_);
        return *this;
    }
    // A fast-packet message: the first frame with the length, then 7 bytes a frame.
    // With `keepFrames`, only that many frames from the first (the log ends there).
    Log& fast(double t, uint32_t id, int length, uint8_t seq = 0, int dropFrame = -1,
              int keepFrames = 99) {
        std::vector<uint8_t> payload(length);
        for (int i = 0; i < length; ++i)
            payload[i] = static_cast<uint8_t>(i);
        // The first byte holds the sequence number in its upper three bits and the frame counter,
        // 0 here, in its lower five. Sequence 2 gives 0x40. The total length follows, which leaves
        // room for 6 payload bytes.
        std::vector<uint8_t> f{static_cast<uint8_t>(seq << 5), static_cast<uint8_t>(length)};
        f.insert(f.end(), payload.begin(), payload.begin() + std::min(length, 6));
        f.resize(8, 0xFF);
        frame(t, id, f);
        int n = 1;
        // 47 bytes take 7 frames: 6 in the first, then 41 more at 7 a frame make six. The last
        // frame is filled up to 8 bytes with FF, so the real length is known from the first frame
        // alone.
        for (int at = 6; at < length; at += 7, ++n) {
            f.assign(1, static_cast<uint8_t>(seq << 5 | n));
            f.insert(f.end(), payload.begin() + at, payload.begin() + std::min(length, at + 7));
            f.resize(8, 0xFF);
            // The counter goes on past a dropped frame, so the learner sees a gap as after a real
            // loss. Neither setting can leave out the first frame, which is written above; -1
            // drops nothing, and 99 is more than a 5-bit counter can reach.
            if (n != dropFrame && n < keepFrames) frame(t + n * 0.001, id, f);
        }
        return *this;
    }
    BusLogSummary summary() const { return learner_.Summary(); }
    // The result points into sum_, which the next call replaces. A pointer from an earlier find on
    // the same Log must not be used after that. Null means that the pair was not seen.
    const BusPgnSeen* find(uint32_t pgn, uint8_t source) const {
        sum_ = summary();
        for (const BusPgnSeen& s : sum_.pgns)
            if (s.pgn == pgn && s.source == source) return &s;
        return nullptr;
    }

private:
    BusLogLearner learner_;
    uint64_t lines_ = 0;
    // Keeps the summary alive beyond find, whose result points into it; mutable because find is
    // const.
    mutable BusLogSummary sum_;
};

// Points into the caller's vector, which must outlive the result and must not be sorted or changed
// meanwhile. Null when the pair has no proposal.
const LearnProposal* Proposal(const std::vector<LearnProposal>& ps, uint32_t pgn, uint8_t src) {
    for (const LearnProposal& p : ps)
        if (p.seen.pgn == pgn && p.seen.source == src) return &p;
    return nullptr;
}

TEST(BusLearn, BoatLogGivesRightFramingWindowAndOrder) {
    BusLogRead r = Read_Bus_Log(kBoatLog);
    ASSERT_FALSE(r.error);
    EXPECT_EQ(r.summary.Skipped_Count(), 0u);
    std::vector<LearnProposal> ps = Learn_Proposals(r.summary);
    ASSERT_EQ(ps.size(), 21u);
    // Highest rate first.
    EXPECT_EQ(ps[0].seen.pgn, 127250u);
    EXPECT_EQ(ps[1].seen.Rate(), 5.0);
    // Equal rates are allowed; their order among themselves is not checked here.
    for (size_t i = 1; i < ps.size(); ++i)
        EXPECT_GE(ps[i - 1].seen.Rate(), ps[i].seen.Rate());

    // Frames and messages differ for fast packets: ten messages of 47 bytes take 7 frames each, 70
    // in all, and one of 134 bytes takes 20. A PGN seen in a single message has no interval to
    // measure, so its rate is 0.
    struct Want {
        uint32_t pgn;
        uint8_t source;
        const char *tp, *fp, *nbyte, *mnemonic;
        PgnFraming framing;
        uint64_t frames, messages;
        double rate;
    } const wants[] = {
        {127250, 5, "N", "N", "8", "Vessel Heading", PgnFraming::Single, 100, 100, 10.0},
        {129025, 3, "N", "N", "8", "Position, Rapid Update", PgnFraming::Single, 50, 50, 5.0},
        {130306, 10, "N", "N", "8", "Wind Data", PgnFraming::Single, 20, 20, 2.0},
        {128267, 35, "N", "N", "8", "Water Depth", PgnFraming::Single, 20, 20, 2.0},
        {129029, 3, "N", "Y", "47", "GNSS Position Data", PgnFraming::FastPacket, 70, 10, 1.0},
        {126996, 5, "N", "Y", "134", "Product Information", PgnFraming::FastPacket, 20, 1, 0},
        {126998, 35, "N", "Y", "34", "Configuration Information", PgnFraming::FastPacket, 5, 1, 0},
        {59904, 1, "N", "N", "3", "ISO Request", PgnFraming::Single, 7, 7, 2.73},
    };
    for (const Want& w : wants) {
        SCOPED_TRACE(w.pgn);
        const LearnProposal* p = Proposal(ps, w.pgn, w.source);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->seen.framing, w.framing);
        EXPECT_EQ(p->seen.frames, w.frames);
        EXPECT_EQ(p->seen.messages, w.messages);
        EXPECT_NEAR(p->seen.Rate(), w.rate, 0.01);
        // The note is printed on failure, since it tells which mark was set and why.
        EXPECT_EQ(p->marks, kMarkNone) << p->note;
        EXPECT_EQ(p->row.PGN, std::to_string(w.pgn));
        EXPECT_EQ(p->row.ID_DEV, std::to_string(w.source));
        EXPECT_EQ(p->row.MultiFrame, w.tp);
        EXPECT_EQ(p->row.FastPacket, w.fp);
        EXPECT_EQ(p->row.StartByte, "1");
        EXPECT_EQ(p->row.NByte, w.nbyte);
        EXPECT_EQ(p->row.Mnemonic, w.mnemonic);
    }
    // PGN 59904 carries a destination address in its identifier, which is no part of the PGN.
    EXPECT_TRUE(Proposal(ps, 59904, 1)->seen.addressed);
    EXPECT_EQ(Proposal(ps, 126996, 5)->bufferBytes, 134);
    EXPECT_EQ(Proposal(ps, 127250, 5)->bufferBytes, 8);
}

// The proposals by PGN and source.
std::vector<LearnProposal> ByPgnAndSource(std::vector<LearnProposal> ps) {
    // Learn_Proposals sorts by rate, which is no use for comparing logs: one format has no times,
    // so its rates are all 0. PGN and source identify a row, so sorting by them puts the same row
    // at the same index in both lists.
    std::sort(ps.begin(), ps.end(), [](const LearnProposal& a, const LearnProposal& b) {
        return std::pair(a.seen.pgn, a.seen.source) < std::pair(b.seen.pgn, b.seen.source);
    });
    return ps;
}

TEST(BusLearn, EveryLogFormatOfTheBoatProposesTheSameRows) {
    const std::vector<LearnProposal> want =
        ByPgnAndSource(Learn_Proposals(Read_Bus_Log(kBoatLog).summary));
    // Which rows must say that their framing was taken from the catalog: none where the log shows
    // the frames themselves, all where it holds whole messages, and just the single frames where a
    // line of 8 bytes could be either.
    enum Marked { Never, Always, SingleFrames };
    struct Format {
        const char* file;
        Marked fromCatalog; // rows marked "framing from the catalog"
        bool timed;
        uint64_t otherSkips; // lines skipped that are no header
    } const formats[] = {
        {"boat.asc", Never, true, 0},
        {"boat.trc", Never, true, 0},
        {"boat-v2.trc", Never, true, 0},
        {"boat.csv", Never, true, 0},
        {"boat-old.candump", Never, false, 0},
        {"boat-screen.candump", Never, true, 0},
        {"boat.raw", Never, true, 0},
        {"boat-frames.canboat", SingleFrames, true, 0}, // fast packets a frame a line
        {"boat.canboat", Always, true, 0},
        {"boat.actisense", Always, true, 0},
        {"boat.ikonvert", Always, true, 1}, // the gateway's status sentence
    };
    for (const Format& f : formats) {
        SCOPED_TRACE(f.file);
        BusLogRead r = Read_Bus_Log(std::string(CF_TEST_DATA) + "/buslog/" + f.file);
        ASSERT_FALSE(r.error);
        const auto& skipped = r.summary.skipped;
        // Header lines are counted as skipped too, and their number depends on the format, so they
        // are taken out before comparing.
        EXPECT_EQ(r.summary.Skipped_Count() - skipped[int(LogSkip::Header)].count, f.otherSkips);
        // The same number for logs of whole messages: there the frames are worked out from length
        // and framing, not counted.
        EXPECT_EQ(r.summary.frames, 485u);
        const std::vector<LearnProposal> got = ByPgnAndSource(Learn_Proposals(r.summary));
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            const LearnProposal &g = got[i], &w = want[i];
            SCOPED_TRACE(w.seen.pgn);
            EXPECT_EQ(g.row, w.row);
            EXPECT_EQ(g.seen.source, w.seen.source);
            EXPECT_EQ(g.seen.framing, w.seen.framing);
            EXPECT_EQ(g.seen.frames, w.seen.frames);
            EXPECT_EQ(g.seen.messages, w.seen.messages);
            EXPECT_EQ(g.seen.minLength, w.seen.minLength);
            EXPECT_EQ(g.seen.maxLength, w.seen.maxLength);
            EXPECT_EQ(g.bufferBytes, w.bufferBytes);
            if (f.timed)
                EXPECT_NEAR(g.seen.Rate(), w.seen.Rate(), 0.01);
            else
                EXPECT_EQ(g.seen.Rate(), 0);
            // In the file with a frame on each line, fast packets prove themselves by their
            // counters; a single frame has no such proof and falls back on the catalog.
            const bool marked = f.fromCatalog == Always || (f.fromCatalog == SingleFrames &&
                                                            w.seen.framing == PgnFraming::Single);
            // The framing mark is added to the marks of the reference row and must not replace
            // them.
            EXPECT_EQ(g.marks, w.marks | (marked ? kMarkFramingFromCatalog : kMarkNone));
            EXPECT_EQ(g.note, marked ? "framing from the catalog" : w.note);
        }
    }
}

TEST(BusLearn, WholeMessagesTakeTheCatalogsFraming) {
    // The frames are those the message would take on the bus. ISO transport needs one frame to
    // announce the message and one for each 7 bytes: 9 bytes give 1 + 2 = 3, and 230 give 1 + 33 =
    // 34. A fast packet of 223 bytes fills 6 + 31 * 7 exactly, so 32 frames, the most its counter
    // allows.
    struct Case {
        const char* line; // Actisense ASCII: time, source/destination/priority, PGN, bytes
        PgnFraming framing;
        uint64_t frames;
        const char *tp, *fp, *nbyte;
        unsigned marks;
        const char* note;
    } const cases[] = {
        // the catalog's single frame, fast packet and ISO transport
        {"A000001.000 05FF2 1F112 0011", PgnFraming::Single, 1, "N", "N", "2", kMarkLengthDiffers,
         "bus: 2 bytes, catalog: 8 bytes; framing from the catalog"},
        {"A000001.000 03FF3 1F805 %47", PgnFraming::FastPacket, 7, "N", "Y", "47", kMarkNone,
         "framing from the catalog"},
        {"A000001.000 01FF6 0FED8 %9", PgnFraming::IsoTransport, 3, "Y", "N", "9", kMarkNone,
         "framing from the catalog"},
        // longer than the catalog's framing carries
        {"A000001.000 05FF2 1F112 %12", PgnFraming::FastPacket, 2, "N", "Y", "12",
         kMarkFramingDiffers, "bus: fast packet, catalog: single frame; framing from the catalog"},
        {"A000001.000 03FF3 1F805 %230", PgnFraming::IsoTransport, 34, "Y", "N", "230",
         kMarkFramingDiffers, "bus: ISO transport, catalog: fast packet; framing from the catalog"},
        // a PGN the catalog does not know: fast packet up to 223 bytes, ISO transport above
        {"A000001.000 07FF7 1FFFF %3", PgnFraming::FastPacket, 1, "N", "Y", "3", kMarkNotInCatalog,
         nullptr},
        {"A000001.000 07FF7 1FFFF %223", PgnFraming::FastPacket, 32, "N", "Y", "223",
         kMarkNotInCatalog, nullptr},
        {"A000001.000 07FF7 1FFFF %224", PgnFraming::IsoTransport, 33, "Y", "N", "224",
         kMarkNotInCatalog, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string line = c.line;
        // %N at the end of a case stands for N data bytes, written as 2 * N digits A: %47 becomes
        // 94 of them. A line without it is used as it is.
        if (size_t pct = line.find('%'); pct != std::string::npos)
            line = line.substr(0, pct) + std::string(2 * std::stoul(line.substr(pct + 1)), 'A');
        BusLogLearner learner;
        learner.Add_Line(line, 1);
        BusLogSummary sum = learner.Summary();
        ASSERT_EQ(sum.pgns.size(), 1u);
        EXPECT_EQ(sum.wholeMessages, 1u);
        EXPECT_EQ(sum.frames, c.frames);
        // A copy, not a reference: the vector it is taken from is gone after this statement.
        const LearnProposal p = Learn_Proposals(sum)[0];
        EXPECT_EQ(p.seen.framing, c.framing);
        EXPECT_EQ(p.seen.frames, c.frames);
        EXPECT_EQ(p.seen.messages, 1u);
        EXPECT_EQ(p.row.MultiFrame, c.tp);
        EXPECT_EQ(p.row.FastPacket, c.fp);
        EXPECT_EQ(p.row.NByte, c.nbyte);
        // The framing mark is expected in each case, so the table lists just the marks that come
        // on top of it.
        EXPECT_EQ(p.marks, c.marks | kMarkFramingFromCatalog);
        // A null note stands for the long text about unknown PGNs, which the last three cases
        // share.
        if (c.note)
            EXPECT_EQ(p.note, c.note);
        else
            EXPECT_EQ(p.note, "not in the catalog; framing from the catalog's rule for unknown "
                              "PGNs (fast packet up to 223 bytes, ISO transport above)");
    }
}

// The notes on framing taken from the catalog come from the text table, so the import dialog
// shows them in the chosen language.
TEST(BusLearn, FramingNotesFollowTheTextTable) {
    // Sized to reach the framing rule's index, which must therefore be the highest of the three
    // set here. The other entries stay empty.
    std::vector<std::string> texts(kTxNoteFramingRule + 1);
    texts[kTxNotInCatalog] = "not known";
    texts[kTxNoteFramingCatalog] = "catalog framing";
    texts[kTxNoteFramingRule] = "rule framing up to %1";
    // 94 digits are 47 bytes of a PGN in the catalog; 6 digits are 3 bytes of an unknown one,
    // whose note joins two texts and has the limit of 223 put in for %1.
    const struct {
        std::string line;
        const char* note;
    } cases[] = {
        {"A000001.000 03FF3 1F805 " + std::string(94, 'A'), "catalog framing"},
        {"A000001.000 07FF7 1FFFF " + std::string(6, 'A'), "not known; rule framing up to 223"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        BusLogLearner learner;
        learner.Add_Line(c.line, 1);
        // No receive table is passed: the null stands in its place so that the texts can follow.
        const std::vector<LearnProposal> ps = Learn_Proposals(learner.Summary(), nullptr, &texts);
        ASSERT_EQ(ps.size(), 1u);
        EXPECT_EQ(ps[0].note, c.note);
    }
}

TEST(BusLearn, CanboatLinesOfEightBytesMayBeFramesOfAFastPacket) {
    BusLogLearner learner;
    uint64_t n = 0;
    // Writes one line as time, priority, PGN, source, destination, length and bytes. The time is
    // put in as seconds within a fixed minute, so t must stay below 60.
    auto add = [&](double t, int pgn, int src, std::vector<int> bytes) {
        char head[96];
        std::snprintf(head, sizeof head, "2025-12-14-08:13:%06.3f,3,%d,%d,255,%zu", t, pgn, src,
                      bytes.size());
        std::string line = head;
        for (int b : bytes) {
            char hex[4];
            std::snprintf(hex, sizeof hex, ",%02x", b);
            line += hex;
        }
        learner.Add_Line(line, ++n);
    };
    for (int i = 0; i < 3; ++i) {
        const double t = 10 + i;
        // A new sequence number for each round, 0x00, 0x20 and 0x40, as a sender counts its fast
        // packets.
        const int seq = i << 5;
        // An unknown PGN's 10-byte messages, written as the two frames of their fast packets.
        add(t, 130999, 7, {seq, 10, 1, 2, 3, 4, 5, 6});
        // Counter 1 and the last 4 of the 10 bytes; the three FF are filling and must not count
        // towards the length.
        add(t + 0.001, 130999, 7, {seq | 1, 7, 8, 9, 10, 0xFF, 0xFF, 0xFF});
        // Vessel Heading (single frame in the catalog) whose data look like frame counters:
        // whole messages all the same.
        add(t + 0.002, 127250, 5, {i, 10, 0, 0, 0, 0, 0, 0});
        // ISO transport written a frame a line: a broadcast of 65240, 9 bytes, and its data.
        add(t + 0.003, 60416, 1, {32, 9, 0, 2, 0xFF, 0xD8, 0xFE, 0x00});
        // Each data frame starts with its packet number, from 1. The 9 bytes are 7 here and 2 in
        // the next frame, the rest being filling.
        add(t + 0.004, 60160, 1, {1, 1, 2, 3, 4, 5, 6, 7});
        add(t + 0.005, 60160, 1, {2, 8, 9, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    }
    const std::vector<LearnProposal> ps = Learn_Proposals(learner.Summary());
    // Three rows from five PGNs on the lines: 60416 and 60160 only carry the message of 65240 and
    // get no rows of their own.
    ASSERT_EQ(ps.size(), 3u);
    // Each message is sent three times. Fast packets take 2 frames each, so 6; ISO transport takes
    // the announcement and 2 data frames, so 9. Both are recognised from the frames, and the
    // heading alone needs the catalog.
    struct Want {
        uint32_t pgn;
        uint8_t source;
        PgnFraming framing;
        uint64_t frames, messages;
        int length;
        bool fromCatalog;
    } const wants[] = {
        {130999, 7, PgnFraming::FastPacket, 6, 3, 10, false},
        {127250, 5, PgnFraming::Single, 3, 3, 8, true},
        {65240, 1, PgnFraming::IsoTransport, 9, 3, 9, false},
    };
    for (const Want& w : wants) {
        SCOPED_TRACE(w.pgn);
        const LearnProposal* p = Proposal(ps, w.pgn, w.source);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->seen.framing, w.framing);
        EXPECT_EQ(p->seen.frames, w.frames);
        EXPECT_EQ(p->seen.messages, w.messages);
        EXPECT_EQ(p->seen.maxLength, w.length);
        EXPECT_EQ(p->seen.framingFromCatalog, w.fromCatalog);
    }
}

TEST(BusLearn, IsoTransportNamesThePgnAndSize) {
    Log log;
    // A broadcast of PGN 65240 (9 bytes, 2 packets) from source 1, then its two data frames.
    log.frame(0.0, 0x1CECFF01, {32, 9, 0, 2, 0xFF, 0xD8, 0xFE, 0x00})
        .frame(0.01, 0x1CEBFF01, {1, 1, 2, 3, 4, 5, 6, 7})
        .frame(0.02, 0x1CEBFF01, {2, 8, 9, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})
        // Request to send PGN 126464 (catalog: fast packet) to source 9, 20 bytes, and the
        // answer's clear to send: the answer names no PGN of its own.
        .frame(1.0, 0x1CEC0905, {16, 20, 0, 3, 3, 0x00, 0xEE, 0x01})
        .frame(1.01, 0x1CEC0509, {17, 3, 1, 0xFF, 0xFF, 0x00, 0xEE, 0x01})
        .frame(1.02, 0x1CEB0905, {1, 0, 0, 0, 0, 0, 0, 0})
        // Data with no session before it.
        .frame(2.0, 0x1CEB0907, {1, 0, 0, 0, 0, 0, 0, 0});
    const BusPgnSeen* s = log.find(65240, 1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->framing, PgnFraming::IsoTransport);
    // The announcement counts as a frame of the message, with the two that carry its data.
    EXPECT_EQ(s->frames, 3u);
    EXPECT_EQ(s->messages, 1u);
    EXPECT_EQ(s->maxLength, 9);
    BusLogSummary sum = log.summary();
    // The clear to send and the data frame without a session: neither can be put down to a PGN, so
    // they are counted apart.
    EXPECT_EQ(sum.transportFrames, 2u);
    EXPECT_EQ(sum.pgns.size(), 2u); // the transport PGNs themselves are no rows

    std::vector<LearnProposal> ps = Learn_Proposals(sum);
    const LearnProposal* iso = Proposal(ps, 65240, 1);
    EXPECT_EQ(iso->marks, kMarkNone) << iso->note;
    EXPECT_EQ(iso->row.MultiFrame, "Y");
    EXPECT_EQ(iso->row.FastPacket, "N");
    EXPECT_EQ(iso->row.NByte, "9");
    const LearnProposal* list = Proposal(ps, 126464, 5);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->marks, kMarkFramingDiffers);
    EXPECT_EQ(list->note, "bus: ISO transport, catalog: fast packet");
    EXPECT_EQ(list->row.MultiFrame, "Y"); // the bus decides the framing
    // The size comes from the request to send. Just one of the three announced packets is in the
    // log, yet the row must have room for the whole message.
    EXPECT_EQ(list->row.NByte, "20");
}

TEST(BusLearn, FastPacketRecognisedDespiteLossesAndNotInvented) {
    // Ten GNSS messages of 47 bytes, one missing a frame: still fast packet, 9 messages.
    Log gnss;
    // The sequence number has three bits, so it starts again at 0 with the ninth message. In
    // message 4 the frame with counter 3 is missing.
    for (int i = 0; i < 10; ++i)
        gnss.fast(i, 0x0DF80503, 47, static_cast<uint8_t>(i & 7), i == 4 ? 3 : -1);
    const BusPgnSeen* s = gnss.find(129029, 3);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->framing, PgnFraming::FastPacket);
    EXPECT_EQ(s->messages, 9u);
    // The broken message must not bring in a shorter length of its own.
    EXPECT_EQ(s->minLength, 47);

    // Single frames whose first bytes count up like frame counters now and then: still single.
    Log heading;
    // The first bytes 0, 1, 2 with 0x10 after the 0 look just like a 16-byte fast packet in three
    // frames. The value then counts on through 3, 4 and so forth, where no such message would.
    for (int i = 0; i < 200; ++i)
        heading.frame(i * 0.1, 0x09F11205, {static_cast<uint8_t>(i), 0x10, 0x27, 0xFF, 0, 0, 0, 0});
    EXPECT_EQ(heading.find(127250, 5)->framing, PgnFraming::Single);

    // A fast-packet PGN sent in one frame only (a short message) gives no evidence of fast packet.
    Log shortOnly;
    // Five bytes fit in the first frame, so no frame with counter 1 follows. The catalog's fast
    // packet does not change the framing seen on the bus.
    shortOnly.fast(0, 0x0DF80503, 5).fast(1, 0x0DF80503, 5, 1);
    EXPECT_EQ(shortOnly.find(129029, 3)->framing, PgnFraming::Single);
}

// A fast-packet message the log's end or start cut short: for a PGN the catalog calls fast
// packet, frames that follow the pattern are learned as fast packet, with the length a first
// frame announced, and the note says a message was incomplete.
TEST(BusLearn, FastPacketCutByTheLogsEndOrStart) {
    constexpr uint32_t kGnss = 0x0DF80503; // 129029 from source 3
    // The messages include the incomplete ones. 51 bytes would take 8 frames; three of them still
    // give one message, incomplete, with the length of 51 that its first frame announced.
    struct Case {
        const char* what;
        std::function<void(Log&)> frames;
        PgnFraming framing;
        uint16_t minLength, maxLength;
        uint64_t messages, incomplete;
    } cases[] = {
        {"end: the first three frames of 51 bytes", [](Log& l) { l.fast(0, kGnss, 51, 0, -1, 3); },
         PgnFraming::FastPacket, 51, 51, 1, 1},
        {"start: the last two frames, then two whole messages",
         [](Log& l) {
             // 0x25 and 0x26 are sequence 1 with counters 5 and 6, the tail of a message whose
             // start is not in the log. It counts as an incomplete message but tells no length, so
             // the range stays at 47.
             l.frame(0, kGnss, {0x25, 1, 2, 3, 4, 5, 6, 7}).frame(0.01, kGnss, {0x26, 1, 2, 3, 4});
             l.fast(1, kGnss, 47, 2).fast(2, kGnss, 47, 3);
         },
         PgnFraming::FastPacket, 47, 47, 3, 1},
        {"both ends, a whole message between",
         [](Log& l) {
             // A tail of sequence 2, a whole message and the first two frames of one of 60 bytes.
             // The tail adds no length, but the announced 60 does raise the maximum.
             l.frame(0, kGnss, {0x46, 1, 2, 3, 4});
             l.fast(1, kGnss, 47, 3).fast(2, kGnss, 60, 4, -1, 2);
         },
         PgnFraming::FastPacket, 47, 60, 3, 2},
        {"counters out of sequence are no message",
         [](Log& l) {
             // Counter 0 is followed by 2, so the frames do not belong together. Each is then a
             // message by itself, of 8 and 2 bytes, and nothing is called incomplete.
             l.frame(0, kGnss, {0x00, 51, 1, 2, 3, 4, 5, 6}).frame(0.01, kGnss, {0x02, 1});
         },
         PgnFraming::Single, 2, 8, 2, 0},
        {"a single-frame PGN stays single", [](Log& l) { l.fast(0, 0x09F11205, 51, 0, -1, 3); },
         PgnFraming::Single, 8, 8, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log log;
        c.frames(log);
        const BusLogSummary sum = log.summary();
        ASSERT_EQ(sum.pgns.size(), 1u);
        const BusPgnSeen& s = sum.pgns[0];
        EXPECT_EQ(s.framing, c.framing);
        EXPECT_EQ(s.minLength, c.minLength);
        EXPECT_EQ(s.maxLength, c.maxLength);
        EXPECT_EQ(s.messages, c.messages);
        EXPECT_EQ(s.incomplete, c.incomplete);
        const std::vector<LearnProposal> ps = Learn_Proposals(sum);
        // The mark must be there when a message is incomplete and missing when none is.
        EXPECT_EQ((ps[0].marks & kMarkIncomplete) != 0, c.incomplete > 0);
        if (c.incomplete) {
            // The whole note is compared, so a cut message must not also be reported as a wrong
            // length or framing.
            EXPECT_EQ(ps[0].note, "message incomplete in the log");
            EXPECT_EQ(ps[0].row.FastPacket, "Y");
            EXPECT_EQ(ps[0].row.MultiFrame, "N");
        }
    }
}

TEST(BusLearn, MarksWhereBusAndCatalogDisagree) {
    Log log;
    // The catalog gives a minimum for this PGN, so 30 bytes are marked, while the 47 bytes of the
    // boat log are not.
    for (int i = 0; i < 3; ++i)
        log.fast(i, 0x0DF80503, 30, static_cast<uint8_t>(i)); // GNSS data, shorter than 43
    log.frame(0, 0x09F11205, {1, 2, 3});                      // heading, 3 of 8 bytes
    log.frame(0, 0x09FF0103, {1, 2, 3, 4, 5, 6, 7, 8});       // 130817 fast packet in catalog
    log.frame(0, 0x0DFFFF07, {1, 2, 3, 4, 5, 6, 7, 8});       // 131071: unknown
    log.frame(0, 0x09F80103, {1, 2, 3, 4, 5, 6, 7});          // position, 7 bytes: a mark
    std::vector<LearnProposal> ps = Learn_Proposals(log.summary());
    struct Want {
        uint32_t pgn;
        unsigned marks;
        const char* note;
    } const wants[] = {
        {129029, kMarkLengthDiffers, "bus: 30 bytes, catalog: at least 43 bytes"},
        {127250, kMarkLengthDiffers, "bus: 3 bytes, catalog: 8 bytes"},
        {131071, kMarkNotInCatalog, "not in the catalog"},
        {129025, kMarkLengthDiffers, "bus: 7 bytes, catalog: 8 bytes"},
    };
    for (const Want& w : wants) {
        SCOPED_TRACE(w.pgn);
        const LearnProposal* p = nullptr;
        // The PGN is enough to find the row, as each one in this log comes from a single source.
        for (const LearnProposal& q : ps)
            if (q.seen.pgn == w.pgn) p = &q;
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->marks, w.marks);
        EXPECT_EQ(p->note, w.note);
    }
    for (const LearnProposal& p : ps)
        if (p.seen.pgn == 131071) EXPECT_EQ(p.row.Mnemonic, "");
}

TEST(BusLearn, JunkIsCountedWithLineNumbersAndPairsAreBounded) {
    BusLogLearner learner;
    uint64_t n = 0;
    for (int i = 0; i < 30; ++i)
        learner.Add_Line("garbage", ++n);
    learner.Add_Line("can0 123#11", ++n);
    learner.Add_Line("can0 03FFFFFF#11", ++n); // extended data page
    BusLogSummary sum = learner.Summary();
    EXPECT_EQ(sum.lines, 32u);
    EXPECT_EQ(sum.frames, 0u);
    EXPECT_TRUE(sum.pgns.empty());
    const SkippedLines& junk = sum.skipped[static_cast<int>(LogSkip::NotAFrame)];
    EXPECT_EQ(junk.count, 30u);
    // All 30 lines are counted, but the numbers of just the first few are kept. The size is
    // asserted because front and back need a vector that is not empty.
    ASSERT_EQ(junk.firstLines.size(), kSkippedLinesKept);
    EXPECT_EQ(junk.firstLines.front(), 1u);
    EXPECT_EQ(junk.firstLines.back(), kSkippedLinesKept);
    EXPECT_EQ(sum.skipped[static_cast<int>(LogSkip::StandardId)].firstLines,
              std::vector<uint64_t>{31});
    EXPECT_EQ(sum.skipped[static_cast<int>(LogSkip::NotNmea2000)].count, 1u);
    EXPECT_EQ(sum.Skipped_Count(), 32u);

    // A hostile log naming more pairs than any bus has: the rest is counted, not kept.
    BusLogLearner many;
    CanFrame f;
    f.length = 8;
    // From F0 up, the byte after the PDU format belongs to the PGN, so each i gives a new pair of
    // PGN and source. Beyond 65535 the carry turns F0 into F1, which is still in that range.
    for (uint32_t i = 0; i < 70000; ++i) {
        f.id = 0x09F00000 | i; // PDU2 numbers and sources
        many.Add_Frame(f, i + 1);
    }
    sum = many.Summary();
    EXPECT_EQ(sum.pgns.size(), 65536u);
    // 4464 frames are left over, one for each pair beyond the limit.
    EXPECT_EQ(sum.skipped[static_cast<int>(LogSkip::TooManyPgns)].count, 70000u - 65536u);
}

// A row with Start Byte 1.
ReceiveEntry Row(const std::string& pgn, const std::string& src, const char* tp, const char* fp,
                 const std::string& n) {
    return test::Entry(pgn, src, tp, fp, "1", n);
}

// Learns the boat log anew for each test, against a table that is still empty. A test that fills
// the table afterwards must learn again if it wants the proposals to know the rows in it.
class LearnAdd : public ::testing::Test {
protected:
    void SetUp() override {
        BusLogRead r = Read_Bus_Log(kBoatLog);
        props = Learn_Proposals(r.summary, &table);
    }
    // Positions in props, in the order asked for and with repeats kept, since both matter to the
    // adding. A pair that is not in the log gives no position at all, so the result can be shorter
    // than the request. Learning again makes old positions invalid.
    std::vector<std::size_t> Index(std::initializer_list<std::pair<uint32_t, uint8_t>> which) {
        std::vector<std::size_t> out;
        for (auto [pgn, src] : which)
            for (std::size_t i = 0; i < props.size(); ++i)
                if (props[i].seen.pgn == pgn && props[i].seen.source == src) out.push_back(i);
        return out;
    }
    ReceiveTable table;
    std::vector<LearnProposal> props;
};

TEST_F(LearnAdd, RowsGoAfterTheTableAndNothingThereChanges) {
    table.Set_Row(1, Row("127250", "5", "N", "N", "8"));
    table.Set_Row(2, Row("0x1F805", "3", "N", "Y", "43")); // the same PGN in hexadecimal
    const ReceiveTable before = table;
    // Learnt again now that the table has rows: the proposals must find theirs by value, so 129029
    // matches the hexadecimal text in row 2.
    props = Learn_Proposals(Read_Bus_Log(kBoatLog).summary, &table);
    EXPECT_EQ(Proposal(props, 127250, 5)->inTableRow, 1);
    EXPECT_EQ(Proposal(props, 129029, 3)->inTableRow, 2);

    // The choice goes in order: 129025 takes row 3, 127250 is in row 1 already, 126996 takes row
    // 4, and the repeated 129025 now finds itself in row 3.
    std::vector<std::size_t> chosen = Index({{129025, 3}, {127250, 5}, {126996, 10}, {129025, 3}});
    LearnAddResult res = Add_Learned_Rows(table, props, chosen);
    ASSERT_EQ(res.added.size(), 2u);
    EXPECT_EQ(res.added[0].row, 3);
    EXPECT_EQ(res.added[1].row, 4);
    EXPECT_EQ(table.Row(3), props[chosen[0]].row);
    EXPECT_EQ(table.Row(4).NByte, "134");
    ASSERT_EQ(res.leftOut.size(), 2u);
    EXPECT_EQ(res.leftOut[0].why, "already in row 1");
    EXPECT_EQ(res.leftOut[1].why, "already in row 3"); // chosen twice
    for (int r = 1; r <= 2; ++r)
        EXPECT_EQ(table.Row(r), before.Row(r));
    EXPECT_FALSE(Controllo_dati(table));
}

TEST_F(LearnAdd, LimitsOfRowsAndBufferAreKept) {
    // 1785 + 100 bytes in use: a 134-byte row does not fit, the later 8-byte row does.
    table.Set_Row(1, Row("65240", "1", "Y", "N", "1785"));
    table.Set_Row(2, Row("130817", "9", "N", "Y", "100"));
    // 1885 + 134 = 2019 is over the limit of 2000, so that row is left out and takes up nothing.
    // 1885 + 8 = 1893 still fits, and the refusal before it must not end the adding.
    LearnAddResult res = Add_Learned_Rows(table, props, Index({{126996, 3}, {129025, 3}}));
    ASSERT_EQ(res.leftOut.size(), 1u);
    EXPECT_EQ(res.leftOut[0].why, "the receive buffer would hold 2019 of 2000 bytes");
    ASSERT_EQ(res.added.size(), 1u);
    EXPECT_EQ(res.added[0].row, 3);
    EXPECT_EQ(Receive_Buffer_Total(table), 1893);

    // Every row in use: nothing to add.
    ReceiveTable full;
    // The sources differ, so no two rows are the same. At 8 bytes a row, 250 rows fill the
    // 2000-byte buffer as well; the reason given is still the missing row.
    for (int r = 1; r <= kReceiveRows; ++r)
        full.Set_Row(r, Row("59904", std::to_string(r - 1), "N", "N", "8"));
    EXPECT_EQ(Free_Rows_After_Table(full), 0);
    res = Add_Learned_Rows(full, props, Index({{127250, 5}}));
    ASSERT_EQ(res.leftOut.size(), 1u);
    EXPECT_EQ(res.leftOut[0].why, "the table has no empty row left");

    // A row after an empty PGN would be lost on saving: only the empty rows before it are free.
    ReceiveTable gap;
    gap.Set_Row(1, Row("127250", "9", "N", "N", "8"));
    // Row 3 has a text but no PGN. It counts as not empty, so the rows added may fill row 2 and
    // must stop there.
    gap.Set_Cell(3, kColMnemonic, "note");
    EXPECT_EQ(Free_Rows_After_Table(gap), 1);
    res = Add_Learned_Rows(gap, props, Index({{127250, 5}, {129025, 3}}));
    EXPECT_EQ(res.added.size(), 1u);
    ASSERT_EQ(res.leftOut.size(), 1u);
    EXPECT_EQ(res.leftOut[0].why, "row 3 after the table is not empty");
    EXPECT_EQ(gap.Cell(3, kColMnemonic), "note");

    // A table that fails the check already gets nothing.
    ReceiveTable bad;
    // Source 256 is out of range for an address. The fault is in the table and not in the chosen
    // row, yet nothing may be added.
    bad.Set_Row(1, Row("127250", "256", "N", "N", "8"));
    res = Add_Learned_Rows(bad, props, Index({{129025, 3}}));
    EXPECT_TRUE(res.added.empty());
    EXPECT_EQ(bad.Used_Rows(), 1);
}

// The running total of the import is Add_Learned_Rows run on a copy: it counts every ticked row
// not in the table yet, and names a problem exactly when adding would leave one out.
struct TotalCase {
    const char* name;
    std::vector<ReceiveEntry> rows; // row 1 on; an empty entry leaves its row empty
    std::vector<std::pair<uint32_t, uint8_t>> ticks;
    // Bytes and rows as if all ticks were added, even past a limit: the expected values go up to
    // 2045 bytes and 251 rows. The problem is empty when everything fits.
    int64_t bytes;
    int usedRows;
    const char* problem;
};

// GoogleTest finds this by the type's namespace and prints the name in place of the raw bytes of
// the struct.
void PrintTo(const TotalCase& c, std::ostream* os) {
    *os << c.name;
}

// Rows of 8 bytes whose PGN counts up from 65280, so that no two are the same.
std::vector<ReceiveEntry> SingleRows(int count) {
    std::vector<ReceiveEntry> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(test::Entry(std::to_string(65280 + i), "200"));
    return rows;
}

// Both lists are taken by value, so the result is a new list and the caller's stay as they are.
std::vector<ReceiveEntry> Then(std::vector<ReceiveEntry> rows, std::vector<ReceiveEntry> more) {
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

// 1782 + 26 * 8 = 1990 bytes in use.
std::vector<ReceiveEntry> BufferNearlyFull() {
    // 10 bytes are left: an 8-byte row makes 1998 and fits, and 47 more make 2045 and do not.
    return Then({Row("126464", "1", "Y", "N", "1782")}, SingleRows(26));
}

// One byte a row, so that the rows run out long before the buffer does: 249 rows and two of 8
// bytes are 265 bytes in 251 rows.
std::vector<ReceiveEntry> OneByteTransportRows(int count) {
    std::vector<ReceiveEntry> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(Row(std::to_string(65280 + i), "200", "Y", "N", "1"));
    return rows;
}

// LearnAdd is a test fixture already, so just the parameter interface is added; TestWithParam
// would bring in a second Test base.
class LearnTotalTest : public LearnAdd, public ::testing::WithParamInterface<TotalCase> {};

TEST_P(LearnTotalTest, TotalIsADryRunOfTheAdding) {
    const TotalCase& c = GetParam();
    for (std::size_t r = 0; r < c.rows.size(); ++r)
        table.Set_Row(static_cast<int>(r) + 1, c.rows[r]);
    std::vector<std::size_t> chosen;
    for (auto [pgn, src] : c.ticks) {
        // Looked up one by one, because Index silently passes over a pair that is not in the log,
        // and the case would then test less than it says.
        const std::vector<std::size_t> one = Index({{pgn, src}});
        ASSERT_EQ(one.size(), 1u) << pgn << " from " << int{src} << " is not in the log";
        chosen.push_back(one[0]);
    }
    const ReceiveTable before = table;
    // Taken before the adding, on the same table and ticks, so that the two results can be
    // compared.
    const LearnTotal total = Learn_Total(table, props, chosen);
    EXPECT_EQ(total.bytes, c.bytes);
    EXPECT_EQ(total.rows, c.usedRows);
    EXPECT_EQ(total.problem, c.problem);
    EXPECT_EQ(table, before) << "the total changed the table";

    // What the adding then does: a problem exactly when a row not in the table is left out.
    LearnAddResult res = Add_Learned_Rows(table, props, chosen);
    // A row left out because the table has it already is no problem, as the total counts it as
    // nothing extra.
    const bool leftOutForALimit =
        std::any_of(res.leftOut.begin(), res.leftOut.end(),
                    [](const LearnLeftOut& l) { return l.reason != LearnReason::InTable; });
    EXPECT_EQ(leftOutForALimit, !total.problem.empty());
}

// The counting stops at the first empty row. With one row, a gap and another row, two ticks give 3
// rows and 24 bytes: the row after the gap is not counted, though it limits how many can be added.
// Without a gap, ticks simply add up, as 8 + 47 = 55 for the empty table.
INSTANTIATE_TEST_SUITE_P(
    , LearnTotalTest,
    ::testing::Values(
        TotalCase{"EmptyTable", {}, {{127250, 5}, {129029, 3}}, 55, 2, ""},
        TotalCase{"BufferJustHoldsThem", BufferNearlyFull(), {{127250, 5}}, 1998, 28, ""},
        TotalCase{"BufferOverflows",
                  BufferNearlyFull(),
                  {{127250, 5}, {129029, 3}},
                  2045,
                  29,
                  "more than the receive buffer's 2000 bytes"},
        TotalCase{"RowsInTheTableCountAsNothing",
                  {Row("127250", "5", "N", "N", "8")},
                  {{127250, 5}, {129025, 3}},
                  16,
                  2,
                  ""},
        TotalCase{"MoreThan250Rows",
                  OneByteTransportRows(249),
                  {{127250, 5}, {129025, 3}},
                  265,
                  251,
                  "more than 250 rows"},
        TotalCase{"OneRowFreeBeforeARowInTheWay",
                  Then(SingleRows(1), {ReceiveEntry{}, test::Entry("65290", "200")}),
                  {{127250, 5}, {129025, 3}},
                  24,
                  3,
                  "only 1 row is empty after the table's last row"},
        TotalCase{
            "TwoRowsFreeBeforeARowInTheWay",
            Then(SingleRows(1), {ReceiveEntry{}, ReceiveEntry{}, test::Entry("65290", "200")}),
            {{127250, 5}, {129025, 3}, {129029, 3}},
            71,
            4,
            "only 2 rows are empty after the table's last row"},
        TotalCase{"TableFailsItsCheck",
                  {test::Entry("127245", "300")},
                  {{127250, 5}},
                  16,
                  2,
                  "row 1 of the table does not pass the editor's check; correct it before adding "
                  "rows"},
        // The new row joins the table to a row after it that fails the check: adding refuses it,
        // and so does the total.
        TotalCase{"RowJoinsAFailingRowAfterIt",
                  Then(SingleRows(1), {ReceiveEntry{}, test::Entry("65290", "300")}),
                  {{129025, 3}},
                  16,
                  2,
                  "the editor's check refuses the row"}),
    [](const ::testing::TestParamInfo<TotalCase>& i) { return std::string(i.param.name); });

TEST(BusLearn, Texts) {
    EXPECT_EQ(Rate_Text(0), "-");
    EXPECT_EQ(Rate_Text(9.9996), "10.0/s");
    // The rate is rounded before the number of decimals is chosen: below 1 two are shown, which
    // would otherwise give 1.00/s here.
    EXPECT_EQ(Rate_Text(0.9996), "1.0/s");
    EXPECT_EQ(Rate_Text(0.25), "0.25/s");
    EXPECT_EQ(Length_Text(8, 8), "8");
    EXPECT_EQ(Length_Text(9, 17), "9..17");
    // Null stands for a PGN that the catalog does not have.
    EXPECT_EQ(Catalog_Shape_Text(nullptr), "not in the catalog");
    EXPECT_EQ(Catalog_Shape_Text(Find_Pgn(129029)), "fast packet, at least 43 bytes");
}

} // namespace
} // namespace cf
