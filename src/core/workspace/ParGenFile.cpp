/*
 * Turns ParGenSettings into an XML document and back. On the way out Fill_ParGen builds the
 * elements, ParGen_Bytes serialises them and Write_ParGen hands the bytes to the atomic writer. On
 * the way in Read_ParGen starts from the defaults and overwrites a field only when Lookup finds
 * its element, so a partial file still gives complete settings. Both directions share the octet
 * name tables, so a name changed there changes for reading and writing alike.
 */
#include "core/workspace/ParGenFile.h"

#include "core/fs/AtomicFile.h"
#include "core/workspace/NumberRule.h"
#include "core/workspace/XmlFile.h"

#include <pugixml.hpp>

namespace cf {

namespace {

const char* const kIp[] = {"IP1", "IP2", "IP3", "IP4"};
const char* const kSn[] = {"SN1", "SN2", "SN3", "SN4"};
const char* const kGat[] = {"GAT1", "GAT2", "GAT3", "GAT4"};

const char* flag(bool b) {
    return b ? "1" : "0";
}

// Looks an element up among the children of the document's first node.
struct Lookup {
    pugi::xml_node root;
    bool Find(const char* name, std::string& text) const {
        // An empty document has a null first node, whose type is not an element, so each lookup
        // fails and the defaults stand.
        if (root.type() != pugi::node_element) return false;
        pugi::xml_node e = root.child(name);
        if (!e) return false;
        text = Node_Text(e);
        return true;
    }
};

} // namespace

void Fill_ParGen(const ParGenSettings& s, pugi::xml_document& doc) {
    pugi::xml_node root = doc.append_child("GeneralParameter");
    // Appended after the root, because Read_ParGen takes the document's first child as the root
    // element.
    doc.append_child(pugi::node_comment).set_value(kVersionComment);
    auto add = [&](const char* name, const std::string& text) {
        root.append_child(name).text().set(text.c_str());
    };
    add("Device_Type", std::to_string(s.Device_Type));
    add("BaudRateCAN", std::to_string(s.BaudRateCAN));
    // A constant with no field in ParGenSettings; Read_ParGen does not look at it.
    add("CANType", "1");
    add("TimeOut_Data", s.TimeOut_Data);
    add("Peer_to_Peer", flag(s.Peer_to_Peer));
    add("NMEA2000_DEVICE_ID", s.NMEA2000_DEVICE_ID);
    add("Filter_FECA", flag(s.Filter_FECA));
    add("TimeOut_FECA", s.TimeOut_FECA);
    for (int i = 0; i < 4; ++i)
        add(kIp[i], s.IP[i]);
    for (int i = 0; i < 4; ++i)
        add(kSn[i], s.SN[i]);
    for (int i = 0; i < 4; ++i)
        add(kGat[i], s.GAT[i]);
    add("EN_GAT", flag(s.EN_GAT));
    add("PORT", s.PORT);
    add("Protocol", std::to_string(s.Protocol));
}

std::string ParGen_Bytes(const ParGenSettings& s) {
    pugi::xml_document doc;
    Fill_ParGen(s, doc);
    return Xml_Bytes(doc);
}

FileStatus Write_ParGen(const ParGenSettings& s, const std::string& path) {
    return Write_File_Atomic(path, ParGen_Bytes(s));
}

FileStatus Read_ParGen(const std::string& path, ParGenSettings& out) {
    out = ParGenSettings{};
    pugi::xml_document doc;
    bool exists = false;
    if (auto err = Load_Xml_File(path, doc, exists)) return err;
    if (!exists) return std::nullopt;

    Lookup l{doc.first_child()};
    std::string t;
    if (l.Find("Device_Type", t)) out.Device_Type = Int_Or_Default(t, 0);
    // The fallback covers an element that is there but holds no number, and repeats the struct's
    // default: "abc" gives 5, as a missing element does.
    if (l.Find("BaudRateCAN", t)) out.BaudRateCAN = Int_Or_Default(t, 5);
    l.Find("TimeOut_Data", out.TimeOut_Data);
    // Only the exact text "1" turns a switch on; "true" reads as off.
    if (l.Find("Peer_to_Peer", t)) out.Peer_to_Peer = t == "1";
    l.Find("NMEA2000_DEVICE_ID", out.NMEA2000_DEVICE_ID);
    if (l.Find("Filter_FECA", t)) out.Filter_FECA = t == "1";
    l.Find("TimeOut_FECA", out.TimeOut_FECA);
    for (int i = 0; i < 4; ++i)
        l.Find(kIp[i], out.IP[i]);
    for (int i = 0; i < 4; ++i)
        l.Find(kSn[i], out.SN[i]);
    for (int i = 0; i < 4; ++i)
        l.Find(kGat[i], out.GAT[i]);
    if (l.Find("EN_GAT", t)) out.EN_GAT = t == "1";
    l.Find("PORT", out.PORT);
    if (l.Find("Protocol", t)) out.Protocol = Int_Or_Default(t, 0);
    return std::nullopt;
}

int Read_Device_Type(const std::string& path, FileStatus* error) {
    pugi::xml_document doc;
    bool exists = false;
    FileStatus err = Load_Xml_File(path, doc, exists);
    // Set on success too, which clears an earlier error in the caller's variable and lets it tell
    // a stored 0 from an unreadable file.
    if (error) *error = err;
    if (err || !exists) return 0;
    std::string t;
    if (!Lookup{doc.first_child()}.Find("Device_Type", t)) return 0;
    return Int_Or_Default(t, 0);
}

} // namespace cf
