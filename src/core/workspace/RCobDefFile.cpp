/*
 * Maps the receive table to one row element per entry and back. The data page is bit 16 of the
 * PGN: writing derives the DataPage attribute from the PGN with Data_Page_Of, and reading folds it
 * back in with check_PGN, so ReceiveEntry holds a single full number. Reading goes row by row and
 * stops at the first bad one, returning the rows gathered so far together with the error.
 */
#include "core/workspace/RCobDefFile.h"

#include "core/fs/AtomicFile.h"
#include "core/workspace/NumberRule.h"
#include "core/workspace/XmlFile.h"

#include <cstdio>
#include <pugixml.hpp>
#include <string_view>

namespace cf {

std::string check_PGN(const std::string& dataPageText, const std::string& pgnText) {
    int32_t d = Int_Or_Default(dataPageText, 0);
    int32_t p = Int_Or_Default(pgnText, -1);
    // A data page other than 0 or 1, or a PGN that is negative or no number, leaves the text as
    // typed.
    if ((d != 0 && d != 1) || p < 0) return pgnText;
    // A data page of 0 never clears the bit: a PGN that already carries it keeps it.
    if (d == 0 || (p & 0x10000) != 0) return pgnText;
    p |= 0x10000;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%05X", static_cast<unsigned>(p));
    // With data page 1, "0xF805" becomes "0x1F805", "$F805" becomes "$1F805" and "63493" becomes
    // "129029".
    if (pgnText.rfind("0x", 0) == 0) return std::string("0x") + digits;
    if (pgnText.rfind("$", 0) == 0) return std::string("$") + digits;
    return std::to_string(p);
}

std::string Data_Page_Of(const std::string& pgnText) {
    return (Int_Or_Default(pgnText, 0) & 0x10000) != 0 ? "1" : "0";
}

void Fill_RCobDef(const std::vector<ReceiveEntry>& rows, pugi::xml_document& doc) {
    pugi::xml_node root = doc.append_child("COBID");
    doc.append_child(pugi::node_comment).set_value(kVersionComment);
    for (const ReceiveEntry& e : rows) {
        pugi::xml_node row = root.append_child("row");
        auto set = [&](const char* name, const std::string& v) {
            row.append_attribute(name).set_value(v.c_str());
        };
        set("DataPage", Data_Page_Of(e.PGN));
        set("PGN", e.PGN);
        set("ID_DEV", e.ID_DEV);
        set("MultiFrame", e.MultiFrame);
        set("FastPacket", e.FastPacket);
        set("StartByte", e.StartByte);
        set("NByte", e.NByte);
        set("Delete", e.Delete);
        set("OnRequest", e.OnRequest);
        set("OnReq_Time", e.OnReq_Time);
        set("Mnemonic", e.Mnemonic);
    }
}

std::string RCobDef_Bytes(const std::vector<ReceiveEntry>& rows) {
    pugi::xml_document doc;
    Fill_RCobDef(rows, doc);
    return Xml_Bytes(doc);
}

FileStatus Write_RCobDef(const std::vector<ReceiveEntry>& rows, const std::string& path) {
    return Write_File_Atomic(path, RCobDef_Bytes(rows));
}

ReceiveTableRead Read_RCobDef(const std::string& path) {
    ReceiveTableRead result;
    pugi::xml_document doc;
    bool exists = false;
    result.error = Load_Xml_File(path, doc, exists);
    if (result.error || !exists) return result;

    size_t index = 0;
    for (pugi::xml_node row : doc.first_child().children()) {
        // Blanks alone between the root's tags (<COBID> </COBID>) are no row.
        if (row.type() == pugi::node_pcdata &&
            std::string_view(row.value()).find_first_not_of(" \t\r\n") == std::string_view::npos)
            continue;
        // Counted from 1 after blanks are skipped, so an error in the third row says "row 3" while
        // two rows are kept.
        ++index;
        auto rowError = [&](const std::string& what) {
            result.error = FileError{path, "row " + std::to_string(index) + ": " + what, 0, 0};
        };
        if (row.type() != pugi::node_element) {
            rowError("is not an element");
            break;
        }
        ReceiveEntry e;
        const char* missing = nullptr;
        // Attributes are asked for in the order Fill_RCobDef appends them; keep both lists in
        // step.
        AttributeCursor attribute(row);
        auto req = [&](const char* name, std::string& out) {
            pugi::xml_attribute a = attribute(name);
            // Only the first missing name is kept for the message. Reading can go on, as the value
            // of a null attribute is an empty string.
            if (!a && !missing) missing = name;
            out = a.value();
        };
        std::string dataPage, pgn;
        req("DataPage", dataPage);
        req("PGN", pgn);
        req("ID_DEV", e.ID_DEV);
        req("MultiFrame", e.MultiFrame);
        req("FastPacket", e.FastPacket);
        req("StartByte", e.StartByte);
        req("NByte", e.NByte);
        req("Delete", e.Delete);
        // The two optional ones before Mnemonic, where this tool writes them.
        const pugi::xml_attribute onReq = attribute("OnRequest");
        const pugi::xml_attribute onReqTime = attribute("OnReq_Time");
        req("Mnemonic", e.Mnemonic);
        if (missing) {
            rowError(std::string("the attribute ") + missing + " is missing");
            break;
        }
        // The defaults stand in for an absent attribute only; one that is present but empty stays
        // empty.
        e.OnRequest = onReq ? onReq.value() : "N";
        e.OnReq_Time = onReqTime ? onReqTime.value() : "1000";
        e.PGN = check_PGN(dataPage, pgn);
        result.rows.push_back(std::move(e));
    }
    return result;
}

} // namespace cf
