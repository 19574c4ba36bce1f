#pragma once
// The two updater programs and the parameter strings they are started with.

#include "core/workspace/AppState.h"

#include <array>
#include <string>
#include <vector>

namespace cf {

inline constexpr char kSerialUpdaterName[] = "Ser_40718_Update.exe";
inline constexpr char kTcpUpdaterName[] = "TCP_40718_Update.exe";
inline constexpr char kSerialSimFile[] = "sim40718.sim";
inline constexpr char kTcpSimFile[] = "sim40718K.sim";
inline constexpr char kTcpUpdaterPort[] = "2007";

// The four update options of both wizards; all ticked when a wizard is created.
struct UpdateOptions {
    bool Firmware = true;          // "FW " / "NO "
    bool ReadFirmware = true;      // "FR " / "NO "
    bool Configuration = true;     // "PW " / "NO "
    bool ReadConfiguration = true; // "PR " / "NO "
};

// The four option tokens in order, each two letters and one blank.
std::string Option_Tokens(const UpdateOptions& o);

// The folders searched for an updater, in order: the workspace (AppDir), then the program's own
// folder when that is another one.
std::vector<std::string> Updater_Folders(const AppState& st);

// The updater `name` in the first of Updater_Folders that holds it; the workspace's path when
// none does.
std::string Find_Updater(const AppState& st, const std::string& name);

// Full paths of the two updater programs, found by Find_Updater.
std::string Serial_Updater_Path(const AppState& st);
std::string Tcp_Updater_Path(const AppState& st);

// \\.\<port> <tokens>"<MasterDir>/sim40718.sim" "<ProjectDir>/bin/"
// `comPort` is the text of the port box, for example COM3.
std::string Serial_Parameters(const AppState& st, const std::string& comPort,
                              const UpdateOptions& o);

// <f1>.<f2>.<f3>.<f4> 2007 <tokens>"<MasterDir>/sim40718K.sim" "<ProjectDir>/bin/bank2.bin"
// The four address fields are taken as typed.
std::string Tcp_Parameters(const AppState& st, const std::array<std::string, 4>& ipFields,
                           const UpdateOptions& o);

// The firmware files the updaters are given, in MasterDir; an updater writes no firmware without
// its file.
std::string Serial_Firmware_Path(const AppState& st);
std::string Tcp_Firmware_Path(const AppState& st);

// The converter's address offered first: the IP address of the active configuration's
// communication settings when their file holds a valid one; otherwise `lastUsed` (the address
// used last, of whatever configuration).
std::string Converter_Address(const AppState& st, const std::string& lastUsed);

// The address offered second: `lastUsed` (an IPv4 address in its plain form, or a host name as
// written) when Converter_Address offered the configuration's own address and `lastUsed` is a
// different one; otherwise an empty string.
std::string Second_Address(const AppState& st, const std::string& lastUsed);

// LastIpAddress when an address was really used, else an empty string: the settings' default
// is no use, and is never offered as "Last used".
std::string Used_Address(const AppState& st);

// The folder named in a parameter string that holds a double quote, or an empty string. A quote
// inside a quoted path would end the group early and hand the updater different arguments, so
// such a folder cannot be passed.
std::string Unquotable_Folder(const AppState& st);

} // namespace cf
