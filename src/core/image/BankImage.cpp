#include "core/image/BankImage.h"

#include "core/editors/BufferLayout.h"
#include "core/image/ImageRules.h"
#include "core/workspace/XmlFile.h"

#include <algorithm>

namespace cf::image {

namespace {

// The strict lookups: a missing value or a value that is not a number is a refusal that names
// where it was looked for.
class StrictReader {
public:
    StrictReader(const std::string& path, std::vector<BankRefusal>& refusals)
        : path_(path), refusals_(refusals), before_(refusals.size()) {}

    // Attribute `name` of row `index` (0-based) by Int_Or_Error.
    int32_t Attr_Number(AttributeCursor& row, size_t index, const char* name) {
        pugi::xml_attribute a = row(name);
        std::optional<int32_t> v = Int_Or_Error(a ? a.value() : nullptr);
        if (!v) Fail(index + 1, name, Row_Where(index, name), a ? a.value() : nullptr);
        return v.value_or(0);
    }

    // Attribute `name` of row `index`, which must be present.
    std::string_view Attr_Text(AttributeCursor& row, size_t index, const char* name) {
        pugi::xml_attribute a = row(name);
        if (!a) Fail(index + 1, name, Row_Where(index, name), nullptr);
        return a.value();
    }

    // The text of the first child element `name` of `root` by Int_Or_Error.
    int32_t Element_Number(const pugi::xml_node& root, const char* name) {
        pugi::xml_node e = First_Element(root, name);
        const char* text = e ? e.text().get() : nullptr;
        std::optional<int32_t> v = Int_Or_Error(text);
        if (!v) Fail(0, name, std::string("the element ") + name, text);
        return v.value_or(0);
    }

    // A value was refused since this reader was made.
    bool Failed() const { return refusals_.size() > before_; }

private:
    static std::string Row_Where(size_t index, const char* name) {
        return "row " + std::to_string(index + 1) + ": the attribute " + name;
    }
    void Fail(size_t row, const char* name, const std::string& where, const char* text) {
        std::string what = text ? " is not a number: " + Quote_Value(text) : " is missing";
        refusals_.push_back({FileError{path_, where + what, 0, 0}, row, name});
    }

    const std::string& path_;
    std::vector<BankRefusal>& refusals_;
    size_t before_;
};

uint32_t low8(int32_t v) {
    return static_cast<uint32_t>(v) & 0xFFu;
}
uint32_t low16(int32_t v) {
    return static_cast<uint32_t>(v) & 0xFFFFu;
}

// The strict reading behind Build_Bank and Bank_Refusals. Each refusal is added to `refusals`;
// unless `every` is set, the reading ends with the row or section of the first one.
// One row of RCobDef.xml, the `i`th from 0, into the image and the buffer; false when the strict
// reader refused a value of it.
bool readRow(StrictReader& rd, pugi::xml_node node, size_t i, BufferLayout& buffer,
             BankImage& img) {
    AttributeCursor row(node);
    // Only the shortened values count from here on: the data page comes from DataPage
    // alone, since the PGN keeps its low 16 bits.
    uint32_t dataPage = low8(rd.Attr_Number(row, i, "DataPage"));
    uint32_t pgn = low16(rd.Attr_Number(row, i, "PGN"));
    uint32_t source = low8(rd.Attr_Number(row, i, "ID_DEV"));
    uint32_t flags = 0;
    if (Is_Yes_Value(rd.Attr_Text(row, i, "MultiFrame"))) flags |= kFlagMultiFrame;
    if (Is_Yes_Value(row("FastPacket").value())) flags |= kFlagFastPacket;
    uint32_t startByte = 0, nByte = 0;
    if (flags != 0) {
        startByte = low16(rd.Attr_Number(row, i, "StartByte"));
        nByte = low16(rd.Attr_Number(row, i, "NByte"));
    }
    bool cancel = Is_Yes_Value(rd.Attr_Text(row, i, "Delete"));
    if (rd.Failed()) return false;

    const BufferSlice slice = buffer.Add(flags != 0, nByte);
    img.rows.push_back({dataPage, pgn, source, flags, startByte, nByte,
                        static_cast<uint32_t>(slice.offset) & 0xFFFF});
    img.cobIds.push_back(Cob_Id(static_cast<int32_t>(dataPage), static_cast<int32_t>(pgn),
                                static_cast<int32_t>(source)));
    if (cancel) img.deleteMap[i / 8] |= static_cast<uint8_t>(1u << (i % 8));
    return true;
}

// The rows of RCobDef.xml into the image, `rowCount` set to their number; false when a refused
// row ends the reading (unless `every`, which reads on to find every refusal).
bool readRows(const ConfigDocument& rcob, BankImage& img, std::vector<BankRefusal>& refusals,
              bool every, BufferLayout& buffer, uint32_t& rowCount) {
    const pugi::xml_node root = rcob.exists ? rcob.doc.document_element() : pugi::xml_node();
    const size_t n = Count_Rows(root);
    if (rcob.exists && rcob.error) {
        refusals.push_back({*rcob.error, 0, {}});
    } else if (n > kMaxRows) {
        refusals.push_back({Too_Many_Rows(rcob.path, n), 0, {}});
    } else if (rcob.exists) {
        img.rows.reserve(n);
        img.cobIds.reserve(n);
        StrictReader rd(rcob.path, refusals);
        size_t i = 0;
        for (pugi::xml_node row = root.first_child(); row; row = row.next_sibling()) {
            if (row.type() != pugi::node_element) continue;
            if (!readRow(rd, row, i, buffer, img) && !every) return false;
            ++i;
        }
        rowCount = static_cast<uint32_t>(n);
    }
    return true;
}

// The communication settings block from ParGen.xml, with the rows' count and buffer size; false
// when the strict reader refused a value of it.
bool readSettings(const ConfigDocument& pg, uint32_t rowCount, const BufferLayout& buffer,
                  BankImage& img, std::vector<BankRefusal>& refusals) {
    const pugi::xml_node settings = pg.doc.document_element();
    StrictReader rd(pg.path, refusals);
    auto num = [&](const char* name) { return rd.Element_Number(settings, name); };
    Values<bank_comm::Count> c{};
    using namespace bank_comm;
    c[BaudCode] = (static_cast<uint32_t>(num("BaudRateCAN")) + 1) & 0xFF;
    c[TimeOut_Data] = low8(num("TimeOut_Data"));
    c[Peer_to_Peer] = low8(num("Peer_to_Peer"));
    c[Filter_FECA] = low8(num("Filter_FECA"));
    c[TimeOut_FECA] = low16(num("TimeOut_FECA"));
    static const char* const kIp[] = {"IP1", "IP2", "IP3", "IP4"};
    static const char* const kSn[] = {"SN1", "SN2", "SN3", "SN4"};
    static const char* const kGat[] = {"GAT1", "GAT2", "GAT3", "GAT4"};
    auto address = [&](const char* const names[4]) {
        uint32_t o[4];
        for (int k = 0; k < 4; ++k)
            o[k] = static_cast<uint32_t>(num(names[k]));
        return Address_Value(o[0], o[1], o[2], o[3]);
    };
    c[IpAddress] = address(kIp);
    c[SubnetMask] = address(kSn);
    c[Port] = low16(num("PORT"));
    c[Protocol] = low8(num("Protocol"));
    c[EN_GAT] = low8(num("EN_GAT"));
    c[Gateway] = address(kGat);
    c[RowCount] = rowCount & 0xFFFF;
    c[TotalDataBytes] = static_cast<uint32_t>(buffer.Total()) & 0xFFFF;
    if (rd.Failed()) return false;
    img.comm = c;

    // Peer to peer: the device matches on the PGN alone, whatever the source.
    if (c[Peer_to_Peer] == 1)
        for (uint32_t& id : img.cobIds)
            id &= ~uint32_t{0xFF};
    return true;
}

void readBank(const ConfigFiles& files, BankImage& img, std::vector<BankRefusal>& refusals,
              bool every) {
    uint32_t rowCount = 0;
    BufferLayout buffer;
    if (!readRows(files.rCobDef, img, refusals, every, buffer, rowCount)) return;
    if (!refusals.empty() && !every) return;

    const ConfigDocument& pg = files.parGen;
    if (pg.exists && pg.error) {
        refusals.push_back({*pg.error, 0, {}});
    } else if (pg.exists) {
        if (!readSettings(pg, rowCount, buffer, img, refusals)) return;
    }

    std::sort(img.cobIds.begin(), img.cobIds.end());
}

} // namespace

FileStatus Build_Bank(const ConfigFiles& files, BankImage& out) {
    BankImage img;
    std::vector<BankRefusal> refusals;
    readBank(files, img, refusals, false);
    if (!refusals.empty()) return refusals.front().error;
    out = std::move(img);
    return std::nullopt;
}

std::vector<BankRefusal> Bank_Refusals(const ConfigFiles& files) {
    BankImage img;
    std::vector<BankRefusal> refusals;
    readBank(files, img, refusals, true);
    return refusals;
}

std::string Encode_Bank(const BankImage& img) {
    const size_t rows = img.rows.size();
    const size_t commSize = img.comm ? bank_comm::kSize : 0;
    const size_t commOffset = bank_header::kSize + bank_row::kSize * rows;
    const size_t deleteOffset = commOffset + commSize;
    const size_t idsOffset = deleteOffset + kDeleteMapSize;
    std::string bytes(idsOffset + cob_id::kSize * img.cobIds.size(), '\0');
    auto* p = reinterpret_cast<uint8_t*>(bytes.data());

    const Values<bank_header::Count> header{bank_header::kSize, static_cast<uint32_t>(commOffset),
                                            static_cast<uint32_t>(deleteOffset),
                                            static_cast<uint32_t>(idsOffset)};
    Put_Record(kBankHeader, header.data(), p);
    for (size_t i = 0; i < rows; ++i)
        Put_Record(kBankRow, img.rows[i].data(), p + bank_header::kSize + bank_row::kSize * i);
    if (img.comm) Put_Record(kBankComm, img.comm->data(), p + commOffset);
    std::copy(img.deleteMap.begin(), img.deleteMap.end(), p + deleteOffset);
    for (size_t i = 0; i < img.cobIds.size(); ++i)
        Put_Record(kCobIdEntry, &img.cobIds[i], p + idsOffset + cob_id::kSize * i);
    return bytes;
}

} // namespace cf::image
