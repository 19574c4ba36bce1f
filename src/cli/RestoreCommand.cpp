// cf40718 restore FOLDER --into DIR: the configuration files given back from a pair of images.

#include "cli/Command.h"
#include "cli/ConfigFolder.h"
#include "cli/Print.h"
#include "core/fs/FileKind.h"
#include "core/fs/FilePaths.h"
#include "core/fs/FileReader.h"
#include "core/history/Restore.h"
#include "core/image/Images.h"
#include "core/workspace/ConfigFileNames.h"

#include <cstdio>

namespace cf::cli {

// Turns a folder's pair of device images back into configuration files. Run_Restore checks the
// arguments, resolves the folder, reads both images and has history::Restore_Configuration rebuild
// the documents in memory; history::Write_Restored then puts them into the target. A step that
// fails returns its exit status at once, so the summary on standard output appears after a
// successful write and not otherwise.
extern const Command kRestoreCommand;

namespace {

constexpr Option kRestoreOptions[] = {Folder_Option("--into", true)};

int Run_Restore(const Args& args) {
    if (args.operands.size() != 1 || args.operands[0].empty())
        return Usage_Error(kRestoreCommand, "expects one folder of images");
    // Not const: the folder that Find_Configuration settles on replaces the argument below, and
    // later paths and messages use that one.
    std::string from = args.operands[0];
    // Value gives a null pointer for an option that was not given. Absent and empty both become an
    // empty string here, so one test refuses both.
    const std::string into = args.Value("--into") ? *args.Value("--into") : std::string();
    if (into.empty()) return Usage_Error(kRestoreCommand, "expects --into DIR");

    std::string bank, bank2;
    const ConfigFolder found = Find_Configuration(from);
    if (found.dir.empty()) return Fail(kRestoreCommand, found.problem);
    from = found.dir;
    // A configuration folder holds its images in bin/, and its files are what is to be restored.
    if (File_Missing(Join_Path(from, kBankFile)) && File_Missing(Join_Path(from, kBank2File)) &&
        (!File_Missing(Join_Path(from, kParGenFile)) ||
         !File_Missing(Join_Path(from, kRCobDefFile)) ||
         Folder_Exists(Join_Path(from, kBinFolder))))
        return Fail(kRestoreCommand, from + " is a configuration folder; its images are in " +
                                         Join_Path(from, kBinFolder) + ": cf40718 restore " +
                                         Join_Path(from, kBinFolder) + " --into DIR");
    // A folder with just one of the two images passes the check above and fails in one of these
    // reads. A FileStatus tests true when it holds an error.
    if (FileStatus err = Read_File(Join_Path(from, kBankFile), bank))
        return Fail(kRestoreCommand, err->Describe());
    if (FileStatus err = Read_File(Join_Path(from, kBank2File), bank2))
        return Fail(kRestoreCommand, err->Describe());

    // Not const, because the devices are filled in afterwards from a file of their own.
    history::RestoredConfiguration conf = history::Restore_Configuration(bank, bank2);
    if (!conf.Ok()) return Fail(kRestoreCommand, from + ": refused: " + conf.refusal);
    // A history entry keeps the devices of the rows beside the pair: they come back with them.
    if (!File_Missing(Join_Path(from, kDevicesFile))) {
        // The string must exist before Read_File can fill it through the dereference. Once set, it
        // also adds Devices.xml to the summary. A file that is there but cannot be read stops the
        // restore, so the devices are not dropped silently.
        conf.devices.emplace();
        if (FileStatus err = Read_File(Join_Path(from, kDevicesFile), *conf.devices))
            return Fail(kRestoreCommand, err->Describe());
    }
    // Last of the steps that can fail: an unreadable image or a refused pair has returned before
    // DIR is written.
    if (FileStatus err = history::Write_Restored(conf, into))
        return Fail(kRestoreCommand, err->Describe());

    // Fail escapes its whole line, but text for Out() does not pass through it, so the folder
    // names are escaped here: a line break in a name shows as \n and the summary stays one line.
    // The choices need their parentheses because + binds tighter than ?:.
    std::string out = "restored " + Escape_Controls(from) + " into " + Escape_Controls(into) +
                      ": " + (conf.parGen ? "ParGen.xml, RCobDef.xml" : "RCobDef.xml") +
                      (conf.devices ? ", Devices.xml" : "") + "\n";
    for (const std::string& d : conf.defaults)
        out += "default: " + d + "\n";
    Out() << out;
    return kExitOk;
}

} // namespace

// A const object at namespace scope is private to its source file unless declared extern first.
// The declaration at the top does that, so the command table in main.cpp can link to this one; it
// also lets Run_Restore name the command before this definition.
const Command kRestoreCommand = {
    "restore",
    "give back a configuration from a pair of device images",
    "usage: cf40718 restore FOLDER --into DIR\n\n"
    "Reads bank.bin and bank2.bin from FOLDER (a bin folder, an entry of a configuration's\n"
    "history folder, or the images an updater read back from a device; a configuration's name\n"
    "stands for its folder of the configurator's workspace, whose images are in its bin\n"
    "folder) and writes ParGen.xml\n"
    "and RCobDef.xml into the new configuration folder DIR, with its bin folder, such that\n"
    "`cf40718 build-images DIR` writes the same two images byte for byte. DIR must not exist or\n"
    "be empty. Numbers are written in decimal. Values the images do not hold get the editor's\n"
    "defaults and are named, one line each starting with \"default: \": the device model, the\n"
    "mnemonics, the start byte and number of bytes of single-frame rows. Images built without\n"
    "ParGen.xml give back RCobDef.xml alone.\n\n"
    "A pair whose images are damaged, disagree with each other, or hold a value no configuration\n"
    "file gives is refused with the reason, and nothing is written. Before writing, the files'\n"
    "documents are built again in memory and must give the same bytes. DIR is never left half\n"
    "written: the configuration is made whole beside it and put in its place at once, and while\n"
    "that runs no other run changes DIR.\n\n"
    "Exit status 0 on success; 1 when the pair is refused or a file cannot be read or written;\n"
    "2 on a usage error.\n",
    kRestoreOptions,
    Run_Restore,
};

} // namespace cf::cli
