// cf40718 build-images DIR: the images of Update Device, written into DIR/bin.

#include "cli/Command.h"
#include "cli/ConfigFolder.h"
#include "cli/Print.h"
#include "core/fs/FilePaths.h"
#include "core/history/BuildAndRecord.h"
#include "core/image/ImageLayout.h"
#include "core/workspace/AppState.h"
#include "core/workspace/Workspace.h"

#include <cstdio>

namespace cf::cli {

extern const Command kBuildImagesCommand;

namespace {

// The receive rows of a pair: the frame records bank2.bin counts.
size_t Frame_Count(const image::Images& images) {
    const size_t at = image::kParameterRecord.fields[image::parameter::FrameCount].offset;
    size_t n = 0;
    for (size_t b = 0; b < 4 && at + b < images.bank2.size(); ++b)
        n |= size_t{static_cast<unsigned char>(images.bank2[at + b])} << (8 * b);
    return n;
}

std::string Rows_Text(size_t n) {
    return std::to_string(n) + (n == 1 ? " receive row" : " receive rows");
}

int Run_Build_Images(const Args& args) {
    if (args.operands.size() != 1)
        return Usage_Error(kBuildImagesCommand, "expects one configuration folder");
    const ConfigFolder conf = Find_Configuration(args.operands[0]);
    if (conf.dir.empty()) return Fail(kBuildImagesCommand, conf.problem);
    const std::string& dir = conf.dir;

    // The configurator's Update Device: the folder as the active configuration.
    AppState st;
    st.ProjectDir = dir;
    Set_Files(st);
    // One writer at a time: the files are read and the pair written under the configuration's
    // lock, after any pair an earlier run left half in place is finished. Unlike the
    // configurator, which makes bin with the configuration, a folder prepared by a script may
    // lack it.
    history::BuildOutcome built;
    const FileStatus err = history::Build_And_Record(dir, st.ParGenFile, st.RCobDefFile,
                                                     "cf40718 build-images", true, nullptr, built);
    if (err) return Fail(kBuildImagesCommand, err->Describe());
    if (built.record.historyError)
        Error_Line(kBuildImagesCommand, "warning: the images were written, but not their record "
                                        "in the history folder: " +
                                            built.record.historyError->Describe());
    if (!built.record.notRemoved.empty())
        Error_Line(kBuildImagesCommand, "warning: " + history::Not_Removed_Text(dir, built.record));
    // The one line of a success: what was written, or that bin held the pair already.
    const std::string bin = Join_Path(dir, kBinFolder);
    const size_t frames = Frame_Count(built.images);
    std::string line = built.record.unchanged
                           ? bin + ": bank.bin and bank2.bin unchanged (" + Rows_Text(frames) + ")"
                           : bin + ": bank.bin (" + std::to_string(built.images.bank.size()) +
                                 " bytes) and bank2.bin (" +
                                 std::to_string(built.images.bank2.size()) + " bytes) written, " +
                                 Rows_Text(frames);
    if (!built.record.entry.empty()) line += "; history entry " + built.record.entry;
    line += "\n";
    Out() << line;
    return kExitOk;
}

} // namespace

const Command kBuildImagesCommand = {
    "build-images",
    "write a configuration's device images bin/bank.bin and bin/bank2.bin",
    "usage: cf40718 build-images DIR\n\n"
    "Builds the two device images from ParGen.xml and RCobDef.xml of the configuration folder\n"
    "DIR, exactly as the configurator's Update Device does, and writes them as DIR/bin/bank.bin\n"
    "and DIR/bin/bank2.bin (each file replaced whole; bin is created when missing). A missing\n"
    "ParGen.xml or RCobDef.xml is no error: the images then hold the defaults or no rows; one\n"
    "that is there but is no readable file (a folder, a FIFO, a device, a link loop, a path\n"
    "that cannot be reached or read) is an error. The two files are put in place as one pair,\n"
    "and while they are written no other run changes the configuration: one that finds it\n"
    "busy for a few seconds gives up with exit status 1 and changes nothing.\n\n"
    "Each pair written is also kept, with the two files it was built from, in DIR/history/\n"
    "<date and time>/, listed in DIR/history/index.xml (a pair equal to the latest one is not\n"
    "kept twice; the latest 50 are kept). A history that cannot be written gives one warning\n"
    "line on standard error and does not change the exit status.\n\n"
    "On success one line names the bin folder and what was written there, with the sizes of\n"
    "the two images, the number of receive rows and the history entry of the pair. When bin\n"
    "holds the same two images already, nothing is written and the line says \"unchanged\".\n\n"
    "Exit status 0 on success. When a value cannot be read (a missing or non-numeric attribute\n"
    "or element, a file that is not well-formed XML, more than 250 rows) or a file cannot be\n"
    "written, one line on standard error names the file, the row or element and the fault, the\n"
    "exit status is 1 and no image is written.\n",
    {},
    Run_Build_Images,
};

} // namespace cf::cli
