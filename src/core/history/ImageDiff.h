#pragma once
// What a pair of device images holds, in device terms, and the changes from one pair to
// another. The comparison reads the decoded images, so it shows what the device gets: a value
// that never reaches the images is no change, and a value that an image keeps in fewer bits
// shows as the image holds it.

#include "core/history/HistoryTexts.h"
#include "core/image/Bank2Image.h"
#include "core/image/BankImage.h"

#include <optional>
#include <string>
#include <vector>

namespace cf::history {

// The decoded images of one side; either may be missing (a single image file).
struct DecodedPair {
    std::optional<image::BankImage> bank;
    std::optional<image::Bank2Image> bank2;
};

enum class ChangeKind { Setting, RowAdded, RowRemoved, RowChanged, RowMoved };

struct Change {
    ChangeKind kind = ChangeKind::Setting;
    std::string name; // the setting's name; empty for a row
    std::string line; // the change as one line of text
};

struct ChangeList {
    std::vector<Change> changes; // the settings in their order, then the rows
    bool Empty() const { return changes.empty(); }
    int Count(ChangeKind k) const;
};

// The changes from `before` to `after`. Only what both sides hold is compared: a side that holds
// one image is compared with the same image of the other side.
ChangeList Compare_Pairs(const DecodedPair& before, const DecodedPair& after,
                         const HistoryTexts& t = English_History_Texts());

// "3 rows added, 1 row changed, IP address changed", or the no-change text.
std::string Summary_Line(const ChangeList& changes,
                         const HistoryTexts& t = English_History_Texts());

} // namespace cf::history
