#include "core/update/UpdaterCommand.h"

#include "core/fs/FileKind.h"
#include "core/fs/FilePaths.h"
#include "core/update/IpAddress.h"
#include "core/workspace/ConfigFileNames.h"
#include "core/workspace/ParGenFile.h"

namespace cf {

namespace {
constexpr char kSep = '/';

std::string quoted(const std::string& s) {
    return '"' + s + '"';
}
} // namespace

std::string Option_Tokens(const UpdateOptions& o) {
    // An unticked option still fills its place with "NO ", so position tells the options apart:
    // Firmware and Configuration alone give "FW NO PW NO ".
    std::string s;
    s += o.Firmware ? "FW " : "NO ";
    s += o.ReadFirmware ? "FR " : "NO ";
    s += o.Configuration ? "PW " : "NO ";
    s += o.ReadConfiguration ? "PR " : "NO ";
    return s;
}

std::vector<std::string> Updater_Folders(const AppState& st) {
    std::vector<std::string> folders{st.AppDir};
    if (!st.ProgramDir.empty() && st.ProgramDir != st.AppDir) folders.push_back(st.ProgramDir);
    return folders;
}

std::string Find_Updater(const AppState& st, const std::string& name) {
    for (const std::string& folder : Updater_Folders(st))
        if (File_Exists(Join_Path(folder, name))) return Join_Path(folder, name);
    // This path was not found to exist; it gives the caller a definite name to report or to fail
    // on.
    return Join_Path(st.AppDir, name);
}

std::string Serial_Updater_Path(const AppState& st) {
    return Find_Updater(st, kSerialUpdaterName);
}

std::string Tcp_Updater_Path(const AppState& st) {
    return Find_Updater(st, kTcpUpdaterName);
}

std::string Serial_Parameters(const AppState& st, const std::string& comPort,
                              const UpdateOptions& o) {
    std::string s = "\\\\.\\" + comPort + " ";
    s += Option_Tokens(o);
    s += quoted(Serial_Firmware_Path(st)) + " ";
    // Join_Path leaves no separator at the end, so it is added here: a ProjectDir of "/p/a" gives
    // "/p/a/bin/".
    s += quoted(Join_Path(st.ProjectDir, kBinFolder) + kSep);
    return s;
}

std::string Tcp_Parameters(const AppState& st, const std::array<std::string, 4>& ipFields,
                           const UpdateOptions& o) {
    std::string s = Join_Ip(ipFields) + " " + kTcpUpdaterPort + " ";
    s += Option_Tokens(o);
    s += quoted(Tcp_Firmware_Path(st)) + " ";
    s += quoted(Join_Path(Join_Path(st.ProjectDir, kBinFolder), kBank2File));
    return s;
}

std::string Unquotable_Folder(const AppState& st) {
    for (const std::string* dir : {&st.MasterDir, &st.ProjectDir})
        if (dir->find('"') != std::string::npos) return *dir;
    return {};
}

std::string Serial_Firmware_Path(const AppState& st) {
    return Join_Path(st.MasterDir, kSerialSimFile);
}

std::string Tcp_Firmware_Path(const AppState& st) {
    return Join_Path(st.MasterDir, kTcpSimFile);
}

std::string Converter_Address(const AppState& st, const std::string& lastUsed) {
    ParGenSettings s;
    if (!st.ProjectDir.empty() && !File_Missing(st.ParGenFile) && !Read_ParGen(st.ParGenFile, s)) {
        const std::string joined = Join_Ip(s.IP);
        std::string ip[4];
        // The address is put together from the parts Valid_IP hands back, the same way
        // Second_Address does it, so that the two results can be compared as text.
        if (Valid_IP(joined, ip[0], ip[1], ip[2], ip[3]))
            return Join_Ip({ip[0], ip[1], ip[2], ip[3]});
    }
    return lastUsed;
}

std::string Used_Address(const AppState& st) {
    return st.LastIpAddressUsed ? st.LastIpAddress : std::string();
}

std::string Second_Address(const AppState& st, const std::string& lastUsed) {
    if (lastUsed.empty()) return {};
    std::string ip[4];
    const std::string plain = Valid_IP(lastUsed, ip[0], ip[1], ip[2], ip[3])
                                  ? Join_Ip({ip[0], ip[1], ip[2], ip[3]})
                                  : lastUsed;
    const std::string first = Converter_Address(st, lastUsed);
    // Both forms are compared because Converter_Address falls back to `lastUsed` exactly as
    // written, but gives a configured address in its rebuilt form.
    return first == lastUsed || first == plain ? std::string() : plain;
}

} // namespace cf
