// cf40718 inspect FILE: a device image decoded into named fields, with its consistency.

#include "cli/Command.h"
#include "cli/Print.h"
#include "core/image/ImageDecoder.h"
#include "core/image/ImageLayout.h"
#include "core/image/Images.h"
#include "core/fs/FilePaths.h"
#include "core/fs/FileReader.h"

namespace cf::cli {

extern const Command kInspectCommand;

namespace {

int Run_Inspect(const Args& args) {
    if (args.operands.size() != 1) return Usage_Error(kInspectCommand, "expects one image file");
    const std::string& path = args.operands[0];
    // A pair whose writing was cut short is finished before either image is read.
    if (FileStatus err = image::Finish_Before_Reading(Folder_Of(path)))
        return Fail(kInspectCommand, err->Describe());
    std::string bytes;
    // A device image is never longer than a bank2.bin: input that goes on past it (a device,
    // an endless pipe) is refused as soon as the byte after that arrives.
    if (FileStatus err = Read_Bounded(path, bytes, image::kBank2Size))
        return Fail(kInspectCommand, err->Describe());

    image::Inspection r = image::Inspect_Image(bytes);
    Out() << path << ": " << r.report;
    if (r.Consistent()) {
        Out() << "result: consistent ("
              << (r.kind == image::ImageKind::Bank2 ? "length, fixed fields and checksum"
                                                    : "header offsets, length and sections")
              << " agree)\n";
        return kExitOk;
    }
    Out() << "result: inconsistent, " << r.problems.size()
          << (r.problems.size() == 1 ? " problem" : " problems") << ":\n";
    for (const std::string& p : r.problems) {
        Out() << "  " << p << "\n";
        Error_Line(kInspectCommand, path + ": " + p);
    }
    return kExitFailed;
}

} // namespace

const Command kInspectCommand = {
    "inspect",
    "decode a bank.bin or bank2.bin and check its consistency",
    "usage: cf40718 inspect FILE\n\n"
    "Decodes the device image FILE, a bank.bin or a bank2.bin (recognised by its content), and\n"
    "prints every named field: addresses dotted, identifiers in hexadecimal with the PGN, data\n"
    "page and source address split out, flags by name, and every frame record in use. Then it\n"
    "checks the header offsets, the length, the sections against each other and, for bank2.bin,\n"
    "the fixed fields and the checksum of the parameter block. When FILE is in a bin folder\n"
    "whose pair was being written when that write was cut short, the write is finished first;\n"
    "where it cannot be, the image is not read and the error names the command that finishes\n"
    "it.\n\n"
    "Exit status 0 when the image is consistent; 1 when it is not (each problem is also printed\n"
    "on standard error) or when the file cannot be read or is longer than any image.\n",
    {},
    Run_Inspect,
};

} // namespace cf::cli
