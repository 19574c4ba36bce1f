/*
 * Builds the bank2 image in two stages: the configuration documents become 32-bit values in a
 * Bank2Image, then the encoders lay those values out as bytes. Build_Bank2 runs the first stage on
 * a local image, settings before rows, and the first error ends it. Encode_Bank2 takes the block
 * from Encode_Parameter_Block, checksum included, and appends the frame table.
 */
#include "core/image/Bank2Image.h"

#include "core/editors/BufferLayout.h"
#include "core/image/ImageRules.h"
#include "core/workspace/NumberRule.h"
#include "core/workspace/XmlFile.h"

namespace cf::image {

void Init_Parameter_Block(Bank2Image& img) {
    for (size_t i = 0; i < parameter::Count; ++i)
        img.params[i] = parameter::kFields[i].initial;
}

void Clear_Frame_Table(Bank2Image& img) {
    for (auto& f : img.frames)
        f.fill(0);
}

namespace {

// The lookup of one setting as the settings editor reads it: the first node of the document
// is the root; a root that is not an element, or no element of that name, fails the lookup.
struct TolerantSettings {
    pugi::xml_node root;

    const char* Text(const char* name) const {
        // The null node of an empty document takes this exit too, so Number then gives its
        // fallback and Is_One gives false.
        if (root.type() != pugi::node_element) return nullptr;
        pugi::xml_node e = First_Element(root, name);
        return e ? e.text().get() : nullptr;
    }
    int32_t Number(const char* name, int32_t fallback) const {
        const char* t = Text(name);
        return t ? Int_Or_Default(t, fallback) : fallback;
    }
    bool Is_One(const char* name) const {
        const char* t = Text(name);
        // Exact text match: "01" or "true" does not count as set, and neither does a missing
        // element.
        return t && std::string_view(t) == "1";
    }
};

// Conversion modulo 2^32: -1 becomes 0xFFFFFFFF, and later arithmetic wraps instead of overflowing
// a signed type.
uint32_t u32(int32_t v) {
    return static_cast<uint32_t>(v);
}

} // namespace

// A missing file returns before any write, so the initial values stay. Once the file exists, each
// missing element takes the fallback given here instead.
FileStatus Load_Parameters(const ConfigDocument& parGen, Bank2Image& img) {
    if (!parGen.exists) return std::nullopt;
    if (parGen.error) return parGen.error;
    TolerantSettings s{parGen.doc.first_child()};
    auto& p = img.params;
    using namespace parameter;

    p[CanBitRate] = Can_Bit_Rate(s.Number("BaudRateCAN", 5));
    // 5 gives 5000, while 4294968 wraps to 704.
    p[TimeOutDataMs] = u32(s.Number("TimeOut_Data", 5)) * 1000u; // wraps within 32 bits
    // Replaces one bit and keeps the others, so Options must already hold its initial value. A
    // missing element clears the bit.
    p[Options] =
        (p[Options] & ~kOptionPeerToPeer) | (s.Is_One("Peer_to_Peer") ? kOptionPeerToPeer : 0);
    p[DeviceId] = u32(s.Number("NMEA2000_DEVICE_ID", 1));
    p[Options] =
        (p[Options] & ~kOptionFilterFECA) | (s.Is_One("Filter_FECA") ? kOptionFilterFECA : 0);
    p[TimeOutFECA] = u32(s.Number("TimeOut_FECA", 50));
    // Each part falls back by itself: a file with only IP4 set to 20 gives 192, 168, 0, 20.
    p[IpAddress] = Address_Value(u32(s.Number("IP1", 192)), u32(s.Number("IP2", 168)),
                                 u32(s.Number("IP3", 0)), u32(s.Number("IP4", 10)));
    p[SubnetMask] = Address_Value(u32(s.Number("SN1", 255)), u32(s.Number("SN2", 255)),
                                  u32(s.Number("SN3", 255)), u32(s.Number("SN4", 0)));
    p[Gateway] = Address_Value(u32(s.Number("GAT1", 192)), u32(s.Number("GAT2", 168)),
                               u32(s.Number("GAT3", 0)), u32(s.Number("GAT4", 1)));
    // Must come after the GAT elements are read, as it overrides them. A missing EN_GAT counts as
    // off, so the gateway fallbacks above reach the image only when EN_GAT is "1".
    if (!s.Is_One("EN_GAT")) p[Gateway] = Address_Value(255, 255, 255, 255);
    // Keeps the low 16 bits: 65538 becomes 2. PortCopy takes the value already cut.
    p[Port] = u32(s.Number("PORT", 502)) & 0xFFFF;
    p[PortCopy] = p[Port];
    return std::nullopt;
}

FileStatus Load_Frame_Table(const ConfigDocument& rCobDef, Bank2Image& img) {
    auto& p = img.params;
    p[parameter::Fixed8] = static_cast<uint32_t>(parameter::kFields[parameter::Fixed8].fixed);
    p[parameter::FrameCount] = 0;
    BufferLayout buffer;
    if (rCobDef.exists) {
        if (rCobDef.error) return rCobDef.error;
        pugi::xml_node root = rCobDef.doc.first_child();
        size_t n = Count_Rows(root);
        // The loop below indexes frames without a bound of its own, so this limit has to be
        // checked first.
        if (n > kMaxRows) return Too_Many_Rows(rCobDef.path, n);

        size_t i = 0;
        for (pugi::xml_node row = root.first_child(); row; row = row.next_sibling()) {
            if (row.type() != pugi::node_element) continue;
            // The row's attributes, looked up in the order this tool writes them.
            AttributeCursor attribute(row);
            const pugi::xml_attribute dataPageAttr = attribute("DataPage"),
                                      pgnAttr = attribute("PGN"), sourceAttr = attribute("ID_DEV"),
                                      multiAttr = attribute("MultiFrame"),
                                      fastAttr = attribute("FastPacket"),
                                      startAttr = attribute("StartByte"),
                                      nByteAttr = attribute("NByte"),
                                      deleteAttr = attribute("Delete"),
                                      onReqAttr = attribute("OnRequest"),
                                      onReqTimeAttr = attribute("OnReq_Time");
            // Reading goes on with "" after a missing attribute, and the error is returned once
            // the row is read. The order of the req calls decides which name is reported: with PGN
            // and Delete both missing, it is PGN.
            const char* missing = nullptr;
            // A required attribute: its text, or "" and the first missing name noted.
            auto req = [&](const char* name, pugi::xml_attribute a) {
                if (!a && !missing) missing = name;
                return std::string_view(a.value());
            };
            int32_t pgn = Int_Or_Default(req("PGN", pgnAttr), 0);
            int32_t dataPage = Int_Or_Default(req("DataPage", dataPageAttr), 0);
            int32_t source = Int_Or_Default(req("ID_DEV", sourceAttr), 0);
            uint32_t flags = 0;
            if (Is_Yes_Value(req("MultiFrame", multiAttr))) flags |= kFlagMultiFrame;
            if (Is_Yes_Value(req("FastPacket", fastAttr))) flags |= kFlagFastPacket;
            if (Is_Yes_Value(req("Delete", deleteAttr))) flags |= kFlagDelete;
            if (Is_Yes_Value(onReqAttr.value())) flags |= kFlagOnRequest;
            // Only these two flags make StartByte and NByte required; in other rows both stay 0
            // and the attributes are not checked.
            const bool window = (flags & (kFlagMultiFrame | kFlagFastPacket)) != 0;
            uint32_t startIndex = 0, nByte = 0;
            if (window) {
                // StartByte counts from 1 and the image from 0: 1 is stored as 0, and 0 wraps to
                // 65535.
                startIndex = (u32(Int_Or_Default(req("StartByte", startAttr), 0)) - 1) & 0xFFFF;
                nByte = u32(Int_Or_Default(req("NByte", nByteAttr), 0)) & 0xFFFF;
            }
            if (missing)
                return FileError{rCobDef.path,
                                 "row " + std::to_string(i + 1) + ": the attribute " + missing +
                                     " is missing",
                                 0, 0};
            // Optional, and stored whether or not OnRequest is set; an absent or non-numeric value
            // gives 0.
            uint32_t onReqMs = onReqTimeAttr ? u32(Int_Or_Default(onReqTimeAttr.value(), 0)) : 0;

            const BufferSlice slice = buffer.Add(window, nByte);
            // The values are positional and must follow the order of the frame fields. The size is
            // the one the layout returned, not nByte itself.
            img.frames[i] = {Cob_Id(dataPage, pgn, source),
                             flags,
                             startIndex,
                             static_cast<uint32_t>(slice.size),
                             static_cast<uint32_t>(slice.offset) & 0xFFFF,
                             onReqMs};
            ++p[parameter::FrameCount];
            ++i;
        }
    }
    p[parameter::TotalDataBytes] = static_cast<uint32_t>(buffer.Total());
    return std::nullopt;
}

FileStatus Build_Bank2(const ConfigFiles& files, Bank2Image& out) {
    Bank2Image img;
    // Comes first because Load_Parameters changes single bits of Options and may leave the whole
    // block untouched.
    Init_Parameter_Block(img);
    Clear_Frame_Table(img);
    if (auto err = Load_Parameters(files.parGen, img)) return err;
    if (auto err = Load_Frame_Table(files.rCobDef, img)) return err;
    out = img;
    return std::nullopt;
}

std::string Encode_Parameter_Block(const Bank2Image& img) {
    std::string bytes(kParameterBlockSize, '\0');
    auto* p = reinterpret_cast<uint8_t*>(bytes.data());
    Put_Record(kParameterRecord, img.params.data(), p);
    // Taken after the record is written, over all bytes before the checksum's own place, zero fill
    // included. It is stored low byte first whatever the host's byte order: 0x12345678 becomes 78
    // 56 34 12.
    const uint32_t sum = Checksum(p, kChecksumOffset);
    for (size_t b = 0; b < 4; ++b)
        p[kChecksumOffset + b] = static_cast<uint8_t>(sum >> (8 * b));
    return bytes;
}

std::string Encode_Bank2(const Bank2Image& img) {
    std::string bytes = Encode_Parameter_Block(img);
    bytes.resize(kBank2Size, '\0');
    // Taken after the resize, which may move the buffer.
    auto* p = reinterpret_cast<uint8_t*>(bytes.data());
    // Writes the whole table, so records past FrameCount go out as zeros. The checksum does not
    // cover these bytes.
    for (size_t i = 0; i < kFrameRecords; ++i)
        Put_Record(kFrameRecord, img.frames[i].data(), p + kParameterBlockSize + frame::kSize * i);
    return bytes;
}

} // namespace cf::image
