#pragma once
// Reading a device image back for support: which image it is, every named field, and whether
// its structure is consistent.

#include "core/image/Bank2Image.h"
#include "core/image/BankImage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cf::image {

enum class ImageKind { Unknown, Bank, Bank2 };

struct Inspection {
    ImageKind kind = ImageKind::Unknown;
    std::string report;                // readable text, one item a line
    std::vector<std::string> problems; // one line each; empty when the image is consistent
    // The decoded values, set when the image's structure could be read whole (its sections lie
    // within the file); the problems say whether the values agree with each other.
    std::optional<BankImage> bank;   // kind Bank: rows, settings, DeleteMap, CobIdList as stored
    std::optional<Bank2Image> bank2; // kind Bank2, 10240 bytes: ParameterRecord and FrameTable

    bool Consistent() const { return kind != ImageKind::Unknown && problems.empty(); }
};

// Recognises bank.bin or bank2.bin by content and decodes it. bank2.bin is always 10240 bytes
// (a bank.bin never has that length) and starts with a bit rate; bank.bin starts with 16.
// Without `report` only the readable text is left out (the values and problems are the same):
// for callers that compare or restore images and print nothing of the image itself.
Inspection Inspect_Image(std::string_view bytes, bool report = true);

// The identifier split into its parts: "0x01F80503 (PGN 0x1F805 = 129029, data page 1,
// source 3)".
std::string Describe_Cob_Id(uint32_t id);

} // namespace cf::image
