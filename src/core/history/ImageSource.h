#pragma once
// Reading what a comparison or a restore starts from: a configuration folder (its images built
// in memory, nothing written), a folder of images (a bin folder, an entry of the record of
// earlier pairs, images read back from a device) or one image file. Every image goes through the
// decoder of `cf40718 inspect`, which never trusts a length or count beyond the image's size.

#include "core/fs/FileError.h"
#include "core/history/ImageDiff.h"
#include "core/image/Images.h"

#include <optional>
#include <string>

namespace cf::history {

// Decodes the images given (either may be missing). An image that is not of its kind or not
// consistent is an error naming `bankName` or `bank2Name` and the decoder's first problem.
FileStatus Decode_Pair(const std::optional<std::string>& bank,
                       const std::optional<std::string>& bank2, DecodedPair& out,
                       const std::string& bankName = kBankFile,
                       const std::string& bank2Name = kBank2File);

// The same for images built or read whole.
FileStatus Decode_Pair(const image::Images& images, DecodedPair& out);

// What `path` names, decoded:
// - a file: one image, bank.bin or bank2.bin by its content;
// - a folder holding bank.bin or bank2.bin: those images;
// - a folder holding ParGen.xml, RCobDef.xml or a bin folder: the configuration, built in memory.
FileStatus Load_Compared(const std::string& path, DecodedPair& out);

} // namespace cf::history
