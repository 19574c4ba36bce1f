#pragma once
// The configuration folder a command is given, by its path or by its name.

#include <string>

namespace cf {
class ReceiveTable;
}

namespace cf::cli {

struct Command;

// The folder of the running program, from the kernel's link to it ("." when unknown).
std::string Program_Folder();

struct ConfigFolder {
    std::string dir;     // the folder to use; empty when there is none
    std::string problem; // why there is none, for "cf40718 NAME: PROBLEM"
};

// An existing folder is always that folder, and any other existing path is no folder. A name
// that is no path here is looked up as a configuration in the PROJECTS folder of the workspace
// the configurator beside this program uses (its own folder, or the user's data folder for an
// installed copy); the problem then says where it looked.
ConfigFolder Find_Configuration(const std::string& given);

// Loads the receive table at `path`, each error a line on standard error in `cmd`'s name; true
// when the table was read whole.
bool Load_Table(const Command& cmd, const std::string& path, ReceiveTable& table);

} // namespace cf::cli
