/*
 * Checks a device configuration and returns what it finds as a list of ConfigWarning: receive rows
 * against the PGN catalog, network settings against each other, and both files against the rules
 * of the image build. The checks create their entries through warning(), which keeps the text id
 * and arguments beside the finished text, so Config_Warning_Text can word the same finding again
 * from another text table. Settings that are not on disk yet take the same path as files: they are
 * written as XML, parsed into a ConfigFiles and checked there.
 */
#include "core/catalog/ConfigWarnings.h"

#include "core/catalog/PgnCatalog.h"
#include "core/image/BankImage.h"
#include "core/image/ConfigFiles.h"
#include "core/image/ImageRules.h"
#include "core/lang/TextTable.h"
#include "core/workspace/ConfigFileNames.h"
#include "core/workspace/NumberRule.h"
#include "core/workspace/XmlFile.h"

#include <bit>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

namespace cf {

namespace {

// Text that is no number becomes -1 and is refused only because it lies below `lo`, so `lo` must
// be 0 or more, as it is for the callers here.
std::optional<int> inRange(const std::string& text, int lo, int hi) {
    int32_t v = Int_Or_Default(text, -1);
    if (v < lo || v > hi) return std::nullopt;
    return v;
}

// The framing the row asks for, as the device reads it: transport protocol wins over fast
// packet, and neither means a single frame.
PgnFraming rowFraming(const ReceiveEntry& r) {
    if (r.MultiFrame == "Y") return PgnFraming::IsoTransport;
    if (r.FastPacket == "Y") return PgnFraming::FastPacket;
    return PgnFraming::Single;
}

// The entry for a PGN sent with framing `sent` in a row that expects `want`.
int framingText(PgnFraming sent, PgnFraming want) {
    // Needs `sent` and `want` to differ and neither to be Mixed, which Receive_Warnings sees to
    // before it calls. Once both single-frame cases are gone, the two are different multi-frame
    // kinds, so `sent` alone decides the last line.
    if (want == PgnFraming::Single)
        return sent == PgnFraming::IsoTransport ? kTxWarnIsoReadSingle : kTxWarnFastReadSingle;
    if (sent == PgnFraming::Single)
        return want == PgnFraming::IsoTransport ? kTxWarnSingleWantsIso : kTxWarnSingleWantsFast;
    return sent == PgnFraming::IsoTransport ? kTxWarnIsoWantsFast : kTxWarnFastWantsIso;
}

// The text is made last because Config_Warning_Text reads the id and arguments out of the finished
// struct. The column is not set here: a caller that sets it must make the text again.
ConfigWarning warning(WarningKind kind, int row, int otherRow, int textId,
                      std::vector<std::string> args, std::string element = {},
                      ParGenField field = ParGenField::None) {
    ConfigWarning w{.kind = kind,
                    .row = row,
                    .otherRow = otherRow,
                    .text = {}, // made below, from the rest
                    .element = std::move(element),
                    .field = field,
                    .textId = textId,
                    .args = std::move(args)};
    w.text = Config_Warning_Text(w, nullptr);
    return w;
}

std::optional<uint32_t> address(const std::array<std::string, 4>& octets) {
    uint32_t v = 0;
    for (const std::string& o : octets) {
        auto b = inRange(o, 0, 255);
        if (!b) return std::nullopt;
        v = v << 8 | static_cast<uint32_t>(*b);
    }
    return v;
}

// The network part of an address under `mask`: the octets the mask keeps must be numbers
// 0..255, the others may be anything.
std::optional<uint32_t> network(const std::array<std::string, 4>& octets, uint32_t mask) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        const uint32_t keep = mask >> (24 - 8 * i) & 0xFFu;
        uint32_t b = 0;
        if (keep) {
            auto o = inRange(octets[static_cast<size_t>(i)], 0, 255);
            if (!o) return std::nullopt;
            b = static_cast<uint32_t>(*o) & keep;
        }
        v = v << 8 | b;
    }
    return v;
}

// The file's name without its folder, as warnings name it.
std::string fileName(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string dotted(uint32_t a) {
    return std::to_string(a >> 24) + "." + std::to_string(a >> 16 & 255) + "." +
           std::to_string(a >> 8 & 255) + "." + std::to_string(a & 255);
}

} // namespace

// A negative textId marks a text that is already final and is returned as it stands. For a warning
// about a column, argument 1 is replaced by the column's title from `texts`, so the title comes
// from the same table as the sentence around it; the stored arguments stay unchanged.
std::string Config_Warning_Text(const ConfigWarning& w, const std::vector<std::string>* texts) {
    if (w.textId < 0) return w.text;
    if (w.column > 0 && w.column <= kReceiveColumns && w.args.size() > 1) {
        std::vector<std::string> args = w.args;
        args[1] = Text_Of(texts, kColumnTitleTexts[w.column]);
        return Fill_Text(Text_Of(texts, w.textId), args);
    }
    return Fill_Text(Text_Of(texts, w.textId), w.args);
}

std::vector<ConfigWarning> Receive_Warnings(const std::vector<ReceiveEntry>& rows) {
    std::vector<ConfigWarning> out;
    std::map<std::pair<int, int>, int> firstRowOf; // (PGN, source) -> row
    for (size_t i = 0; i < rows.size() && i < static_cast<size_t>(kReceiveRows); ++i) {
        const ReceiveEntry& r = rows[i];
        // The first row with a blank PGN ends the table, so rows after a gap are not checked.
        if (Trim_Blanks(r.PGN).empty()) break;
        const int row = static_cast<int>(i) + 1;
        // A hand-written "y" in a check column: the editor and its check count it as not set,
        // the device images as set (files and images rely on both rules, so both stay).
        for (const auto& [column, value] : {std::pair{kColTransportProtocol, &r.MultiFrame},
                                            {kColFastPacket, &r.FastPacket},
                                            {kColCancelData, &r.Delete},
                                            {kColOnRequest, &r.OnRequest}})
            if (image::Is_Yes_Value(*value) && !Is_Check_Set(*value)) {
                // Argument 1 stays empty here, since Config_Warning_Text puts the column's title
                // there. The text made by this call has no title yet, which is why it is made
                // again once the column is set.
                ConfigWarning w = warning(WarningKind::LowercaseYes, row, 0, kTxWarnLowercaseYes,
                                          {std::to_string(row), {}, *value});
                w.column = column;
                w.text = Config_Warning_Text(w, nullptr); // with the column's title
                out.push_back(std::move(w));
            }
        auto pgn = inRange(r.PGN, 0, 0x1FFFF);
        auto source = inRange(r.ID_DEV, 0, 255);
        // The checks below all need the PGN as a number; the check for a small "y" above has
        // already run for this row.
        if (!pgn) continue;

        if (source) {
            // emplace leaves an existing entry alone, so repeats point to the first row: with the
            // same pair in rows 2, 5 and 9, both 5 and 9 name row 2.
            auto [it, fresh] = firstRowOf.emplace(std::pair{*pgn, *source}, row);
            if (!fresh)
                out.push_back(warning(WarningKind::DuplicatePgnSource, row, it->second,
                                      kTxWarnDuplicate,
                                      {std::to_string(row), std::to_string(*pgn),
                                       std::to_string(*source), std::to_string(it->second)}));
        }

        const PgnInfo* info = Find_Pgn(static_cast<uint32_t>(*pgn));
        // A PGN the catalog does not know, or one with mixed framing, gives nothing to compare the
        // row with.
        if (!info || info->framing == PgnFraming::Mixed) continue;
        const PgnFraming want = rowFraming(r);
        if (want != info->framing) {
            const WarningKind kind =
                want == PgnFraming::Single            ? WarningKind::SingleFrameRowForMultiFrame
                : info->framing == PgnFraming::Single ? WarningKind::MultiFrameRowForSingleFrame
                                                      : WarningKind::WrongMultiFrameKind;
            out.push_back(
                warning(kind, row, 0, framingText(info->framing, want),
                        {std::to_string(row), std::to_string(info->pgn), Pgn_Title(*info)}));
        }
        // The window starts at byte 1, so its last byte is start + count - 1: start 5 and count 4
        // end at byte 8, which is too far for a message of 7 bytes. A row already warned about its
        // framing can get this warning as well.
        if (want != PgnFraming::Single && !info->variableLength) {
            auto start = inRange(r.StartByte, 1, kTransportMaxBytes);
            auto count = inRange(r.NByte, 1, kTransportMaxBytes);
            if (start && count && *start + *count - 1 > info->length)
                out.push_back(
                    warning(WarningKind::WindowBeyondLength, row, 0, kTxWarnWindowBeyond,
                            {std::to_string(row), std::to_string(*start),
                             std::to_string(*start + *count - 1), std::to_string(info->length),
                             std::to_string(info->pgn), Pgn_Title(*info)}));
        }
    }
    return out;
}

// Checks the rows as they would be saved, so row numbers count within that list.
std::vector<ConfigWarning> Receive_Warnings(const ReceiveTable& table) {
    return Receive_Warnings(table.Rows_To_Save());
}

std::vector<ConfigWarning> ParGen_Warnings(const ParGenSettings& s) {
    std::vector<ConfigWarning> out;
    auto ip = address(s.IP);
    auto mask = address(s.SN);
    // Every check here needs the mask. An unreadable IP, by contrast, only drops the checks that
    // use it.
    if (!mask) return out;
    const bool contiguous = std::countl_one(*mask) + std::countr_zero(*mask) == 32;
    if (!contiguous)
        out.push_back(warning(WarningKind::MaskNotContiguous, 0, 0, kTxWarnMaskGap, {dotted(*mask)},
                              "SN", ParGenField::SubnetMask));
    const uint32_t host = ~*mask;
    // With fewer than two host bits (a /31 or /32 mask) there is no network or broadcast address.
    if (ip && std::popcount(host) >= 2) {
        if ((*ip & host) == 0)
            out.push_back(warning(WarningKind::AddressIsNetwork, 0, 0, kTxWarnAddressNetwork,
                                  {dotted(*ip)}, "IP", ParGenField::Ip));
        else if ((*ip & host) == host)
            out.push_back(warning(WarningKind::AddressIsBroadcast, 0, 0, kTxWarnAddressBroadcast,
                                  {dotted(*ip)}, "IP", ParGenField::Ip));
    }
    if (s.EN_GAT) {
        // Only the network part decides: a wrong octet the mask leaves out (the check reports
        // it) does not hide this warning.
        const auto ipNet = network(s.IP, *mask);
        const auto gwNet = network(s.GAT, *mask);
        const auto gw = address(s.GAT); // named whole where it can be
        if (ipNet && gwNet && *gwNet != *ipNet)
            out.push_back(warning(WarningKind::GatewayOutsideSubnet, 0, 0, kTxWarnGatewayOutside,
                                  {dotted(gw ? *gw : *gwNet), dotted(*ipNet), dotted(*mask)}, "GAT",
                                  ParGenField::Gateway));
    }
    return out;
}

std::vector<ConfigWarning> Image_Warnings(const image::ConfigFiles& files) {
    std::vector<ConfigWarning> out;
    for (const image::BankRefusal& r : image::Bank_Refusals(files)) {
        // Row 0 alone is not enough: the path must also be that of the settings file before r.name
        // is taken as one of its elements.
        const bool settings = r.row == 0 && r.error.path == files.parGen.path;
        out.push_back(warning(WarningKind::RefusedByImage, static_cast<int>(r.row), 0,
                              kTxWarnRefusedByImage, {fileName(r.error.path), r.error.message},
                              settings ? r.name : std::string(),
                              settings ? ParGen_Field_Of(r.name) : ParGenField::None));
    }

    // bank.bin holds TimeOut_Data in 8 bits; the serial update is the one that takes bank.bin.
    const image::ConfigDocument& pg = files.parGen;
    // Without a readable settings file there is no TimeOut_Data to look at, but the refusals found
    // so far are still returned.
    if (!pg.exists || pg.error) return out;
    const pugi::xml_node root = pg.doc.document_element();
    const pugi::xml_node type = image::First_Element(root, "Device_Type");
    // Only a Device_Type that reads as 1 skips the check below; a missing or unreadable one goes
    // on to it.
    if (type && Int_Or_Default(type.text().get(), 0) == 1) return out;
    const pugi::xml_node timeOut = image::First_Element(root, "TimeOut_Data");
    const std::optional<int32_t> seconds =
        image::Int_Or_Error(timeOut ? timeOut.text().get() : nullptr);
    if (seconds && *seconds > kBankTimeOutDataMax) {
        // What is left in the low 8 bits, as the warning tells it: 300 would become 44.
        const uint32_t kept = static_cast<uint32_t>(*seconds) & 0xFFu;
        out.push_back(warning(
            WarningKind::TimeOutDataCut, 0, 0, kTxWarnTimeOutDataCut,
            {std::to_string(*seconds), std::to_string(kept), std::to_string(kBankTimeOutDataMax)},
            "TimeOut_Data", ParGenField::TimeOutData));
    }
    return out;
}

std::vector<ConfigWarning> Image_Warnings(const std::string& parGenPath,
                                          const std::string& rCobDefPath) {
    image::ConfigFiles files;
    image::Load_Config_Files(parGenPath, rCobDefPath, files);
    return Image_Warnings(files);
}

ParGenSettings New_Configuration_Settings(int deviceType) {
    ParGenSettings s;
    s.Device_Type = deviceType;
    for (const ConfigWarning& w : Image_Warnings(s))
        if (w.kind == WarningKind::TimeOutDataCut)
            s.TimeOut_Data = std::to_string(kBankTimeOutDataMax);
    return s;
}

std::vector<ConfigWarning> Image_Warnings(const ParGenSettings& s) {
    // The document the editor would write, read as the build reads the file; no table.
    image::ConfigFiles files;
    // The path lets the check recognise refusals of this document as settings, and `exists` must
    // be true or the check of TimeOut_Data would be skipped.
    files.parGen.path = kParGenFile;
    files.parGen.exists = true;
    files.parGen.error = Parse_Xml(ParGen_Bytes(s), files.parGen.path, files.parGen.doc);
    return Image_Warnings(files);
}

} // namespace cf
