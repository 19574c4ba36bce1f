/*
 * Finds out what a path holds and decodes it into a DecodedPair. Load_Compared tries a single
 * image file first, then a folder with images, then a configuration whose images it builds in
 * memory. The three ways end in decodeOne, which checks kind and consistency, directly or through
 * Decode_Pair. Results are gathered in a local pair and moved to the caller's only on success, so
 * a failure leaves `out` as it was.
 */
#include "core/history/ImageSource.h"

#include "core/fs/FileKind.h"
#include "core/fs/FilePaths.h"
#include "core/fs/FileReader.h"
#include "core/image/ImageDecoder.h"
#include "core/image/Images.h"
#include "core/workspace/Workspace.h"

namespace cf::history {

namespace {

FileError error(const std::string& path, const std::string& what) {
    return FileError{path, what, 0, 0};
}

// Anything but Bank is named bank2.bin, so Unknown has to be ruled out before the call.
const char* kindName(image::ImageKind k) {
    return k == image::ImageKind::Bank ? "bank.bin" : "bank2.bin";
}

// Decodes one image into the pair; `expected` Unknown takes either kind.
FileStatus decodeOne(const std::string& bytes, const std::string& name, image::ImageKind expected,
                     DecodedPair& out) {
    image::Inspection r = image::Inspect_Image(bytes, false);
    if (r.kind == image::ImageKind::Unknown)
        return error(name, r.problems.empty() ? "not a device image" : r.problems.front());
    // The kind is checked before the consistency, so two swapped files are reported as swapped
    // even if one is damaged too.
    if (expected != image::ImageKind::Unknown && r.kind != expected)
        return error(name, std::string("holds a ") + kindName(r.kind) + " image, not a " +
                               kindName(expected) + " image");
    if (!r.Consistent())
        return error(name, std::string("the ") + kindName(r.kind) +
                               " image is damaged or inconsistent: " + r.problems.front());
    // Sets only the member of the kind found, which lets two calls fill one pair.
    if (r.kind == image::ImageKind::Bank)
        out.bank = std::move(r.bank);
    else
        out.bank2 = std::move(r.bank2);
    return std::nullopt;
}

} // namespace

FileStatus Decode_Pair(const std::optional<std::string>& bank,
                       const std::optional<std::string>& bank2, DecodedPair& out,
                       const std::string& bankName, const std::string& bank2Name) {
    DecodedPair p;
    if (bank)
        if (auto err = decodeOne(*bank, bankName, image::ImageKind::Bank, p)) return err;
    if (bank2)
        if (auto err = decodeOne(*bank2, bank2Name, image::ImageKind::Bank2, p)) return err;
    // Replaces the whole pair: an image not given ends up missing in `out`, even if it held one
    // before.
    out = std::move(p);
    return std::nullopt;
}

FileStatus Decode_Pair(const image::Images& images, DecodedPair& out) {
    return Decode_Pair(images.bank, images.bank2, out);
}

FileStatus Load_Compared(const std::string& path, DecodedPair& out) {
    // Only what is not there at all is missing: anything else that is no folder is read as an
    // image file, and what cannot be read (a FIFO, a broken link, a loop) says why. A pair whose
    // writing was cut short is finished before it is read, never shown half.
    if (File_Missing(path)) return error(path, "no such file or folder");
    if (!Folder_Exists(path)) {
        // The unfinished writing concerns the folder, so for a single file it is the containing
        // folder that is finished first.
        if (auto err = image::Finish_Before_Reading(Folder_Of(path))) return err;
        std::string bytes;
        if (auto err = Read_File(path, bytes)) return err;
        DecodedPair p;
        if (auto err = decodeOne(bytes, path, image::ImageKind::Unknown, p)) return err;
        out = std::move(p);
        return std::nullopt;
    }

    const std::string bankPath = Join_Path(path, kBankFile);
    const std::string bank2Path = Join_Path(path, kBank2File);
    // One image is enough. A name that exists but cannot be read also leads here, so its read
    // error is reported instead of a configuration being built in its place.
    if (!File_Missing(bankPath) || !File_Missing(bank2Path)) {
        if (auto err = image::Finish_Before_Reading(path)) return err;
        std::optional<std::string> bank, bank2;
        if (auto err = Read_If_Present(bankPath, bank)) return err;
        if (auto err = Read_If_Present(bank2Path, bank2)) return err;
        return Decode_Pair(bank, bank2, out, bankPath, bank2Path);
    }

    AppState st;
    st.ProjectDir = path;
    Set_Files(st);
    // Any one of the three marks a configuration folder. Without this test an unrelated folder
    // would go on to Build_Images.
    if (!File_Exists(st.ParGenFile) && !File_Exists(st.RCobDefFile) &&
        !Folder_Exists(Join_Path(path, kBinFolder)))
        return error(path, "holds neither device images nor a configuration");
    image::Images images;
    if (auto err = image::Build_Images(st, images)) return err;
    // The suffix tells the reader of an error that the image was built in memory, as no file of
    // that name exists in the folder.
    return Decode_Pair(images.bank, images.bank2, out, bankPath + " (built)",
                       bank2Path + " (built)");
}

} // namespace cf::history
