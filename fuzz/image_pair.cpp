// The readers of "cf40718 diff" and "cf40718 restore" on arbitrary bytes: the input is a 2-byte
// length, that many bytes of bank.bin, and the rest bank2.bin.
#include "core/history/ImageDiff.h"
#include "core/history/ImageSource.h"
#include "core/history/Restore.h"
#include "core/image/ImageDecoder.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t split = std::min<size_t>(size - 2, data[0] | size_t{data[1]} << 8);
    const std::string bank(reinterpret_cast<const char*>(data) + 2, split);
    const std::string bank2(reinterpret_cast<const char*>(data) + 2 + split, size - 2 - split);

    // Restore: refused, or a pair whose files build the same bytes (checked inside).
    cf::history::RestoredConfiguration r = cf::history::Restore_Configuration(bank, bank2);
    if (r.Ok() && r.rCobDef.empty()) __builtin_trap();

    // The comparison on whatever the decoder could read, consistent or not.
    cf::history::DecodedPair p;
    p.bank = cf::image::Inspect_Image(bank, false).bank;
    p.bank2 = cf::image::Inspect_Image(bank2, false).bank2;
    if (!cf::history::Compare_Pairs(p, p).Empty()) __builtin_trap();
    (void)cf::history::Summary_Line(cf::history::Compare_Pairs(cf::history::DecodedPair{}, p));
    cf::history::DecodedPair q;
    (void)cf::history::Decode_Pair(bank, bank2, q);
    (void)cf::history::Compare_Pairs(q, p);
    return 0;
}
