#pragma once
// The bank2 image (bank2.bin): built by the tolerant reading of the configuration files.

#include "core/fs/FileError.h"
#include "core/image/ConfigFiles.h"
#include "core/image/ImageLayout.h"

#include <array>
#include <string>

namespace cf::image {

struct Bank2Image {
    Values<parameter::Count> params{};                        // the ParameterRecord
    std::array<Values<frame::Count>, kFrameRecords> frames{}; // the FrameTable
};

// Every field of the ParameterRecord to its initial value.
void Init_Parameter_Block(Bank2Image& img);

// All 256 frame records to zero.
void Clear_Frame_Table(Bank2Image& img);

// The settings of ParGen.xml, from the first node of the document: a setting whose element is
// missing or not a number takes its fallback. Without the file nothing changes. Fails only on a
// file that cannot be read or is not well-formed.
FileStatus Load_Parameters(const ConfigDocument& parGen, Bank2Image& img);

// The rows of RCobDef.xml, from the first node of the document, into the frame table, with
// FrameCount, TotalDataBytes and Fixed8. A missing required attribute, an unreadable file and
// more than 250 rows are errors.
FileStatus Load_Frame_Table(const ConfigDocument& rCobDef, Bank2Image& img);

// Init_Parameter_Block, Clear_Frame_Table, Load_Parameters, Load_Frame_Table. `out` is
// replaced only on success.
FileStatus Build_Bank2(const ConfigFiles& files, Bank2Image& out);

// The 2048-byte parameter block: the ParameterRecord, zero fill, the checksum at 2044.
std::string Encode_Parameter_Block(const Bank2Image& img);

// The 10240 bytes of bank2.bin: the parameter block and the 256 frame records.
std::string Encode_Bank2(const Bank2Image& img);

} // namespace cf::image
