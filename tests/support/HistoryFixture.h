#pragma once
// Configurations for the history tests: built in memory, and generated at random over every
// framing, window, flag, device type and gateway setting.

#include "core/fs/FilePaths.h"
#include "core/history/History.h"
#include "core/history/ImageSource.h"
#include "core/image/Images.h"
#include "core/workspace/ParGenFile.h"
#include "core/workspace/RCobDefFile.h"
#include "support/ReceiveRows.h"

#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace cf::test {

struct Config {
    std::optional<ParGenSettings> settings = ParGenSettings{}; // nothing: no ParGen.xml
    std::optional<std::vector<ReceiveEntry>> rows = std::vector<ReceiveEntry>{};

    std::optional<std::string> parGenBytes() const {
        return settings ? std::optional<std::string>(ParGen_Bytes(*settings)) : std::nullopt;
    }
    std::optional<std::string> rCobDefBytes() const {
        return rows ? std::optional<std::string>(RCobDef_Bytes(*rows)) : std::nullopt;
    }
    // Writes the files into a folder (a missing one removed).
    void writeTo(const std::string& dir) const {
        std::remove(Join_Path(dir, "ParGen.xml").c_str());
        std::remove(Join_Path(dir, "RCobDef.xml").c_str());
        if (settings) EXPECT_FALSE(Write_ParGen(*settings, Join_Path(dir, "ParGen.xml")));
        if (rows) EXPECT_FALSE(Write_RCobDef(*rows, Join_Path(dir, "RCobDef.xml")));
    }
};

inline image::Images Build(const Config& c) {
    image::Images out;
    auto err = image::Build_Images_From_Bytes(c.parGenBytes(), c.rCobDefBytes(), out);
    EXPECT_FALSE(err) << err->Describe();
    return out;
}

inline history::DecodedPair Decode(const image::Images& images) {
    history::DecodedPair p;
    auto err = history::Decode_Pair(images, p);
    EXPECT_FALSE(err) << err->Describe();
    return p;
}

// Writes `c`'s two files into the configuration folder `projectDir`, and its images with one
// entry of history, as the first Update Device does.
inline void Write_With_History(const std::string& projectDir, const Config& c) {
    c.writeTo(projectDir);
    history::ConfigSnapshot files{c.parGenBytes(), c.rCobDefBytes()};
    history::RecordOutcome out;
    const FileStatus err =
        history::Write_Images_And_Record(projectDir, Build(c), files, "Update Device", out);
    EXPECT_FALSE(err) << err->Describe();
}

// Three rows: a single frame, a fast packet with a window, cancel data and on request, and a
// single frame with time 0.
inline Config Three_Rows() {
    Config c;
    ReceiveEntry fast = Entry("0x1F805", "3", "N", "Y", "1", "43", "gnss");
    fast.Delete = fast.OnRequest = "Y";
    ReceiveEntry heading = Entry("127250", "1", "N", "N", "", "", "heading");
    heading.OnReq_Time = "0";
    c.rows = {Entry("129025", "0", "N", "N", "", "", "position"), fast, heading};
    return c;
}

// A configuration drawn at random; `rowCount` -1 draws the count too.
inline Config Random_Config(std::mt19937& rng, int rowCount = -1) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto yn = [&] { return std::string(pick(0, 1) ? "Y" : "N"); };
    Config c;
    ParGenSettings& s = *c.settings;
    s.Device_Type = pick(0, 1);
    s.BaudRateCAN = pick(0, 8);
    s.TimeOut_Data = std::to_string(pick(0, 3) == 0 ? pick(-100000, 100000) : pick(0, 2000));
    s.Peer_to_Peer = pick(0, 1);
    s.NMEA2000_DEVICE_ID = std::to_string(pick(0, 3) == 0 ? pick(-5, 1 << 30) : pick(0, 252));
    s.Filter_FECA = pick(0, 1);
    s.TimeOut_FECA = std::to_string(pick(0, 70000));
    for (int k = 0; k < 4; ++k) {
        s.IP[k] = std::to_string(pick(0, 255));
        s.SN[k] = std::to_string(pick(0, 255));
        s.GAT[k] = std::to_string(pick(0, 255));
    }
    s.EN_GAT = pick(0, 1);
    s.PORT = std::to_string(pick(0, 65535));
    s.Protocol = pick(0, 1);
    const int n = rowCount >= 0 ? rowCount : pick(0, 40);
    for (int i = 0; i < n; ++i) {
        const int pgn = pick(0, 0x1FFFF);
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%05X", pgn);
        ReceiveEntry e =
            Entry(pick(0, 1) ? std::string(hex) : std::to_string(pgn), std::to_string(pick(0, 255)),
                  pick(0, 2) ? "N" : "Y", pick(0, 1) ? "Y" : "N");
        // Windows also on single-frame rows, where the images keep none.
        e.StartByte = std::to_string(pick(1, 200));
        e.NByte = std::to_string(pick(1, 20));
        e.Delete = yn();
        e.OnRequest = yn();
        e.OnReq_Time = std::to_string(pick(0, 10000000));
        e.Mnemonic = "row " + std::to_string(i) + (pick(0, 1) ? " \"&<>" : "");
        c.rows->push_back(e);
    }
    if (pick(0, 9) == 0) c.settings.reset();
    if (pick(0, 9) == 0) c.rows.reset();
    return c;
}

} // namespace cf::test
