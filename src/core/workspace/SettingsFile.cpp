#include "core/workspace/SettingsFile.h"

#include "core/fs/AtomicFile.h"
#include "core/fs/FilePaths.h"
#include "core/fs/TempFiles.h"
#include "core/workspace/XmlFile.h"

#include <pugixml.hpp>

namespace cf {

namespace {

void setDefaults(AppState& st) {
    st.ProjectName.clear();
    st.ProjectDir.clear();
    st.LastIpAddress = kDefaultIpAddress;
    st.LastIpAddressUsed = false;
    st.LanguageName = kDefaultLanguage;
    st.InternetEnabled = false;
    st.UpdateCheckEnabled = false;
    st.MakerHost = kDefaultMakerHost;
    st.BusListen = {};
    st.Units.clear();
}

// How the windows show values: a group that older versions skip.
constexpr const char* kDisplayGroup = "display";

// The bus source listened to last: a group that older versions skip.
constexpr const char* kBusListenGroup = "buslisten";
// Ties an element name to a member, so that reading and writing run over one table. A new setting
// of the group needs only a new entry there, as long as it is a string.
struct BusListenField {
    const char* name;
    std::string BusListenSettings::*value;
};
constexpr BusListenField kBusListenFields[] = {
    {"kind", &BusListenSettings::kind},
    {"canplugin", &BusListenSettings::canPlugin},
    {"caninterface", &BusListenSettings::canInterface},
    {"tcphost", &BusListenSettings::tcpHost},
    {"tcpport", &BusListenSettings::tcpPort},
    {"udpport", &BusListenSettings::udpPort},
    {"serialport", &BusListenSettings::serialPort},
    {"serialbaud", &BusListenSettings::serialBaud},
};

// The text of root/group/value, when both elements are there.
bool readValue(const pugi::xml_node& root, const char* group, const char* value, std::string& out) {
    if (root.type() != pugi::node_element) return false;
    // On a null pugixml node child() gives another null node, so a missing group needs no test of
    // its own.
    pugi::xml_node v = root.child(group).child(value);
    if (!v) return false;
    out = Node_Text(v);
    return true;
}

} // namespace

std::string Settings_Path(const AppState& st) {
    return Join_Path(st.AppDir, kSettingsFileName);
}

bool Is_Single_Name(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos;
}

FileStatus Load_Setting(AppState& st) {
    setDefaults(st);
    pugi::xml_document doc;
    bool exists = false;
    if (auto err = Load_Xml_File(Settings_Path(st), doc, exists)) return err;
    if (!exists) return std::nullopt;

    pugi::xml_node root = doc.first_child();
    std::string t;
    if (readValue(root, "lastproj", "projectname", t)) st.ProjectName = t;
    if (readValue(root, "lastipadd", "ipaddress", t)) st.LastIpAddress = t;
    // Files of earlier versions do not say whether the address was used: one other than the
    // default was, as only a device that answered replaces the default.
    if (readValue(root, "lastipadd", "used", t))
        st.LastIpAddressUsed = t == "1";
    else
        st.LastIpAddressUsed = st.LastIpAddress != kDefaultIpAddress;
    // A language is the name of a file in the language folder, never a path.
    if (readValue(root, "lastlang", "language", t) && Is_Single_Name(t)) st.LanguageName = t;
    if (readValue(root, "lastinternet", "enable_internet", t)) st.InternetEnabled = t == "1";
    if (readValue(root, "lastinternet", "enable_update", t)) st.UpdateCheckEnabled = t == "1";
    if (readValue(root, "makersite", "host", t)) st.MakerHost = t;
    for (const BusListenField& f : kBusListenFields)
        if (readValue(root, kBusListenGroup, f.name, t)) st.BusListen.*f.value = t;
    if (readValue(root, kDisplayGroup, "units", t) && t == "nautical") st.Units = t;
    return std::nullopt;
}

std::string Settings_Bytes(const AppState& st) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Conf_Settings");
    auto add = [](pugi::xml_node group, const char* name, const std::string& v) {
        group.append_child(name).text().set(v.c_str());
    };
    add(root.append_child("lastproj"), "projectname", st.ProjectName);
    pugi::xml_node ip = root.append_child("lastipadd");
    add(ip, "ipaddress", st.LastIpAddress);
    // Said only where the address alone would tell otherwise (the default, used), so the file
    // stays as earlier versions wrote it, which skip the element.
    if (st.LastIpAddressUsed != (st.LastIpAddress != kDefaultIpAddress))
        add(ip, "used", st.LastIpAddressUsed ? "1" : "0");
    add(root.append_child("lastlang"), "language", st.LanguageName);
    pugi::xml_node internet = root.append_child("lastinternet");
    add(internet, "enable_internet", st.InternetEnabled ? "1" : "0");
    add(internet, "enable_update", st.UpdateCheckEnabled ? "1" : "0");
    add(root.append_child("makersite"), "host", st.MakerHost);
    if (!st.BusListen.Empty()) { // written once the user has listened, so the file stays as it was
        pugi::xml_node g = root.append_child(kBusListenGroup);
        for (const BusListenField& f : kBusListenFields)
            add(g, f.name, st.BusListen.*f.value);
    }
    if (st.Units == "nautical") // written only when chosen, so the file stays as it was
        add(root.append_child(kDisplayGroup), "units", st.Units);
    return Xml_Bytes(doc);
}

FileStatus Save_Setting(const AppState& st) {
    // No lock covers the settings file's folder: only old leftovers of killed saves go.
    Remove_Stale_Temps(Folder_Of(Settings_Path(st)), kStaleTempSeconds);
    return Write_File_Atomic(Settings_Path(st), Settings_Bytes(st));
}

} // namespace cf
