#pragma once
// A receive table row for tests, as the editor writes it: the cells given (a single frame from
// source 0 unless told), Cancel Data and On Request "N", Time(ms) "1000".

#include "core/workspace/RCobDefFile.h"

#include <string>

namespace cf::test {

inline ReceiveEntry Entry(const std::string& pgn, const std::string& src = "0",
                          const char* tp = "N", const char* fp = "N", const char* start = "",
                          const std::string& n = "", const std::string& mnemonic = "") {
    ReceiveEntry e;
    e.PGN = pgn;
    e.ID_DEV = src;
    e.MultiFrame = tp;
    e.FastPacket = fp;
    e.StartByte = start;
    e.NByte = n;
    e.Delete = e.OnRequest = "N";
    e.OnReq_Time = "1000";
    e.Mnemonic = mnemonic;
    return e;
}

} // namespace cf::test
