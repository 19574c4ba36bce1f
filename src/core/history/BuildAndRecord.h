#pragma once
// The write of Update Device and of cf40718 build-images: images built from the configuration
// as it is at the write, written with their record under one hold of the configuration's lock.

#include "core/history/History.h"

#include <string>

namespace cf::history {

// What Build_And_Record built and wrote.
struct BuildOutcome {
    ConfigSnapshot files;  // the two files as read under the lock
    image::Images images;  // the images built from them and written
    RecordOutcome record;  // see Write_Images_And_Record
    DeviceChanges changes; // against the pair last written to the device, when asked for
};

// Under one hold of the lock of `projectDir`: finishes a pair an earlier run left half in place,
// reads the two files, builds the images, (with `texts`) says what they change on the device,
// creates bin when `makeBin` and it is missing, and writes the images with their record
// (Write_Images_And_Record, `by` naming the writer). Whatever was read or asked before the call,
// the images written are those of the files as they are then; another writer's change is never
// overwritten by images of an older read. On an error no image was written (an interrupted
// pair may have been finished).
FileStatus Build_And_Record(const std::string& projectDir, const std::string& parGenPath,
                            const std::string& rCobDefPath, const std::string& by, bool makeBin,
                            const HistoryTexts* texts, BuildOutcome& out);

} // namespace cf::history
