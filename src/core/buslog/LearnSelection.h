#pragma once
// Which proposals of a bus log go into a table unasked (cf40718 learn --into, listen --into): what
// a converter is there to forward, and only rows the configuration warnings have nothing against.

#include "core/buslog/LearnProposals.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cf {

// The PGNs that run the network rather than carry a boat's data: ISO acknowledgement, request,
// transport (data and connection management), address claim and commanded address, the
// request, command and acknowledge group functions, the PGN list, the heartbeat, product and
// configuration information. Every device on the bus sends them.
inline constexpr uint32_t kNetworkManagementPgns[] = {59392,  59904,  60160,  60416,  60928, 65240,
                                                      126208, 126464, 126993, 126996, 126998};

bool Is_Network_Management_Pgn(uint32_t pgn);

// Why a proposal is held back from the table.
enum class LearnHold : uint8_t {
    NetworkManagement, // a network-management PGN, and they were not asked for
    Warning,           // the row would draw a configuration warning
};

struct LearnHeld {
    std::size_t proposal;
    LearnHold reason;
    std::string why; // for Warning: the warning, without its "row N: "
};

struct LearnSelection {
    std::vector<std::size_t> chosen; // in the proposals' order
    std::vector<LearnHeld> held;
};

// Every proposal, but the network-management PGNs unless `all`, and any whose row would draw a
// receive table warning (its framing or window against the catalog's).
LearnSelection Select_Learned_Rows(const std::vector<LearnProposal>& proposals, bool all);

} // namespace cf
