#include "core/buslog/LearnSelection.h"

#include "core/catalog/ConfigWarnings.h"

#include <algorithm>

namespace cf {

bool Is_Network_Management_Pgn(uint32_t pgn) {
    return std::find(std::begin(kNetworkManagementPgns), std::end(kNetworkManagementPgns), pgn) !=
           std::end(kNetworkManagementPgns);
}

LearnSelection Select_Learned_Rows(const std::vector<LearnProposal>& proposals, bool all) {
    LearnSelection sel;
    for (std::size_t i = 0; i < proposals.size(); ++i) {
        const LearnProposal& p = proposals[i];
        if (p.inTableRow) { // left to the adding, which names the row it is in
            sel.chosen.push_back(i);
            continue;
        }
        if (!all && Is_Network_Management_Pgn(p.seen.pgn)) {
            sel.held.push_back({i, LearnHold::NetworkManagement, {}});
            continue;
        }
        // The row alone: a warning about a row depends on that row and the catalog, except a
        // duplicate, and a proposal already in the table is never added.
        const std::vector<ConfigWarning> warnings = Receive_Warnings(std::vector{p.row});
        if (!warnings.empty()) {
            std::string why = warnings.front().text;
            if (why.starts_with("row 1: ")) why.erase(0, 7);
            sel.held.push_back({i, LearnHold::Warning, std::move(why)});
            continue;
        }
        sel.chosen.push_back(i);
    }
    return sel;
}

} // namespace cf
