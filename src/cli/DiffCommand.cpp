// cf40718 diff A B: what changes on the device from A to B, one change a line.

#include "cli/Command.h"
#include "cli/ConfigFolder.h"
#include "cli/Print.h"
#include "core/fs/FileKind.h"
#include "core/history/ImageSource.h"
#include "core/workspace/SettingsFile.h"

#include <cstdio>

namespace cf::cli {

// Declared ahead because Run_Diff names the command in its errors, while the definition at the end
// of the file points back to Run_Diff. The extern also gives the constant external linkage, which
// a const at namespace scope does not have by itself.
extern const Command kDiffCommand;

namespace {

// Finding a change returns kExitFailed, so a side that cannot be found or read returns kExitUsage
// instead; a script can then tell "different" from "not compared".
int Run_Diff(const Args& args) {
    // A copy, because a configuration's name is replaced by its folder below.
    std::vector<std::string> sides = args.operands;
    if (sides.size() != 2) return Usage_Error(kDiffCommand, "expects two things to compare");
    // A side that is no path here may be a configuration's name.
    for (std::string& side : sides)
        if (File_Missing(side) && Is_Single_Name(side)) {
            // The name is looked up when nothing exists at that path, so a local file or folder
            // wins over a configuration of the same name.
            const ConfigFolder conf = Find_Configuration(side);
            if (conf.dir.empty()) {
                Error_Line(kDiffCommand, conf.problem);
                return kExitUsage;
            }
            // From here on the messages show the folder found, not the name that was typed.
            side = conf.dir;
        }
    history::DecodedPair a, b;
    // Side 0 fills a and side 1 fills b. The first side that fails ends the command, so one error
    // is printed even when both are bad.
    for (size_t i = 0; i < 2; ++i)
        if (FileStatus err = history::Load_Compared(sides[i], i == 0 ? a : b)) {
            Error_Line(kDiffCommand, err->Describe());
            return kExitUsage;
        }
    // One kind held by both sides is enough: a folder with both images against a lone bank2.bin
    // goes on, while a lone bank.bin against a lone bank2.bin stops here.
    if (!((a.bank && b.bank) || (a.bank2 && b.bank2))) {
        // Testing bank alone is enough to name the image: a side with both kinds would have shared
        // one with the other side and not come here.
        auto kind = [](const history::DecodedPair& p) { return p.bank ? "bank.bin" : "bank2.bin"; };
        return Usage_Error(kDiffCommand, sides[0] + " holds a " + kind(a) + " image, " + sides[1] +
                                             " a " + kind(b) + " image: nothing to compare");
    }
    const history::ChangeList changes = history::Compare_Pairs(a, b);
    std::string out;
    for (const history::Change& c : changes.changes)
        out += c.line + "\n";
    if (changes.Empty()) out = "no change: the device gets the same from both sides\n";
    Out() << out;
    return changes.Empty() ? kExitOk : kExitFailed;
}

} // namespace

// The fields are positional. This table ends with kExitUsage, in line with the help's status 2 for
// output that cannot be written, since 1 already means that something changes.
const Command kDiffCommand = {
    "diff",
    "list what changes on the device from one configuration or image pair to another",
    "usage: cf40718 diff A B\n\n"
    "Compares what the device gets from A with what it gets from B and prints each change on\n"
    "a line: a communication setting with its old and new value, a receive row added, removed,\n"
    "moved or changed with the fields that differ. A and B are each\n"
    "  - a configuration folder (ParGen.xml, RCobDef.xml): its images are built in memory, as\n"
    "    build-images would build them, and nothing is written; a name that is no path here is\n"
    "    the configuration of that name in the configurator's workspace;\n"
    "  - a folder of images: a bin folder, an entry of a configuration's history folder, or the\n"
    "    bank.bin and bank2.bin an updater read back from a device;\n"
    "  - one image file, bank.bin or bank2.bin (recognised by its content).\n"
    "Only what both sides hold is compared: an image file is compared with the image of the\n"
    "same kind on the other side. The comparison reads the decoded images, so a value that does\n"
    "not reach the images (a mnemonic) is no change, and a value an image keeps in fewer bits\n"
    "shows as the image holds it; where the two images of a pair hold a setting differently,\n"
    "bank.bin's value follows in parentheses. A bin folder whose pair was being written when\n"
    "that write was cut short is finished before it is read; where it cannot be, that is the\n"
    "error, naming the command that finishes it.\n\n"
    "When nothing changes, one line says so.\n\n"
    "Exit status 0 when the device would get the same, 1 when something changes, 2 on a usage\n"
    "error, when A or B cannot be read, built or decoded (one line on standard error), or when\n"
    "the output cannot be written.\n",
    {},
    Run_Diff,
    kExitUsage,
};

} // namespace cf::cli
