/*
 * Turns bus traffic into a record per device and statistics per PGN and source. Frames, whole
 * messages and log lines all pass through payloads_, which calls back through Observe into Message
 * for a whole message; Message applies an address claim first, then files the message under the
 * device that holds the address. Records in devices_ are only appended, never removed or
 * reordered, because byName_ and unclaimed_ refer to them by index, while holder_ says which NAME
 * has an address now. The decoders find their fields in the catalog by id, so a field the catalog
 * lacks comes out empty or zero.
 */
#include "core/buslog/BusDevices.h"

#include "core/catalog/FieldDecode.h"
#include "core/catalog/PgnFields.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace cf {

namespace {

// The LL suffix makes the product 64-bit: 86,400,000,000 does not fit in 32 bits.
constexpr int64_t kDayUs = 24LL * 3600 * 1000000;
// Bounds against a hostile log: more NAMEs than any bus holds are not taken, nor more PGN and
// source pairs than the learner keeps.
constexpr std::size_t kMaxNames = 1024;
constexpr std::size_t kMaxTrafficPairs = 1 << 16;

// The field of the PGN's first layout with the catalog's id, or null.
std::optional<PgnField> catalogField(uint32_t pgn, std::string_view id) {
    const PgnLayoutDef* def = Pick_Pgn_Layout(pgn);
    if (!def) return std::nullopt;
    const PgnLayout layout{def};
    for (std::size_t i = 0; i < layout.Field_Count(); ++i)
        if (layout.Field(i).Id() == id) return layout.Field(i);
    return std::nullopt;
}

// The raw bits of a NAME field, and its lookup name.
uint64_t nameBits(std::span<const uint8_t> data, std::string_view id,
                  std::string* lookup = nullptr) {
    // When the field is not found or has no fixed place, the result is 0 and `*lookup` stays as
    // the caller left it. Otherwise `*lookup` is overwritten, with an empty string for a value
    // without a name.
    const std::optional<PgnField> f = catalogField(kAddressClaimPgn, id);
    if (!f || f->Bit_Offset() < 0 || f->Bit_Length() == 0) return 0;
    const uint64_t raw = Read_Bits(data, f->Bit_Offset(), f->Bit_Length());
    if (lookup) {
        const std::optional<std::string_view> name = f->Lookup_Name(raw);
        *lookup = name ? std::string(*name) : std::string();
    }
    return raw;
}

// The caller gives the bit offset because the strings of PGN 126998 have no fixed place: each
// starts where the one before it ended.
std::optional<std::string> textField(std::span<const uint8_t> data, uint32_t pgn,
                                     std::string_view id, int bitOffset) {
    const std::optional<PgnField> f = catalogField(pgn, id);
    if (!f) return std::nullopt;
    const FieldValue v = Decode_Field(*f, data, bitOffset);
    if (v.state != ValueState::Text) return std::nullopt;
    return v.text;
}

// States other than Number become nullopt, so a 0 that comes back was really sent.
std::optional<double> numberField(std::span<const uint8_t> data, uint32_t pgn,
                                  std::string_view id) {
    const std::optional<PgnField> f = catalogField(pgn, id);
    if (!f) return std::nullopt;
    const FieldValue v = Decode_Field(*f, data, f->Bit_Offset());
    if (v.state != ValueState::Number) return std::nullopt;
    return v.number;
}

std::optional<std::string> fixedText(std::span<const uint8_t> data, std::string_view id) {
    const std::optional<PgnField> f = catalogField(kProductInfoPgn, id);
    if (!f) return std::nullopt;
    return textField(data, kProductInfoPgn, id, f->Bit_Offset());
}

} // namespace

DeviceName Decode_Device_Name(std::span<const uint8_t, 8> bytes) {
    const std::span<const uint8_t> data(bytes.data(), bytes.size());
    DeviceName n;
    // The first data byte is the least significant: 9F B9 E3 10 00 82 78 C0 gives raw
    // 0xC078820010E3B99F. This value is the key of byName_ and holder_.
    for (std::size_t i = 0; i < 8; ++i)
        n.raw |= static_cast<uint64_t>(data[i]) << (8 * i);
    n.uniqueNumber = static_cast<uint32_t>(nameBits(data, "uniqueNumber"));
    n.manufacturerCode = static_cast<uint16_t>(nameBits(data, "manufacturerCode", &n.manufacturer));
    // The catalog splits the instance in two fields: lower 5 and upper 2 give 5 | (2 << 3) = 21.
    n.deviceInstance = static_cast<uint8_t>(nameBits(data, "deviceInstanceLower") |
                                            (nameBits(data, "deviceInstanceUpper") << 3));
    n.deviceFunction = static_cast<uint8_t>(nameBits(data, "deviceFunction"));
    n.deviceClass = static_cast<uint8_t>(nameBits(data, "deviceClass", &n.deviceClassName));
    n.systemInstance = static_cast<uint8_t>(nameBits(data, "systemInstance"));
    n.industryGroup = static_cast<uint8_t>(nameBits(data, "industryGroup", &n.industryGroupName));
    n.arbitraryAddressCapable = nameBits(data, "arbitraryAddressCapable") != 0;
    return n;
}

std::string Device_Name_Hex(uint64_t raw) {
    char buf[20];
    // Zero padding keeps the length at 16 digits even for small values, which Parse_Device_Name
    // requires; with the terminator that takes 17 of the 20 bytes.
    std::snprintf(buf, sizeof buf, "%016llX", static_cast<unsigned long long>(raw));
    return buf;
}

// Shows only the top 16 bits, so different NAMEs can look alike here: fit for display, not as a
// key.
std::string Short_Device_Name(uint64_t raw) {
    return Device_Name_Hex(raw).substr(0, 4) + "\u2026";
}

std::optional<uint64_t> Parse_Device_Name(std::string_view hex) {
    // Exactly 16 digits fill the 64 bits, so the shift below never pushes a digit out. A prefix
    // such as 0x or a blank fails as a character that is no digit.
    if (hex.size() != 16) return std::nullopt;
    uint64_t v = 0;
    for (char c : hex) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            return std::nullopt;
        // Each digit moves the earlier ones up by four bits: a final "1F" adds 1 * 16 + 15 = 31.
        v = (v << 4) | static_cast<uint64_t>(d);
    }
    return v;
}

ProductInfo Decode_Product_Info(std::span<const uint8_t> data) {
    ProductInfo p;
    p.nmea2000Version = numberField(data, kProductInfoPgn, "nmea2000Version");
    if (auto code = numberField(data, kProductInfoPgn, "productCode"))
        p.productCode = static_cast<int>(*code);
    p.modelId = fixedText(data, "modelId");
    p.softwareVersion = fixedText(data, "softwareVersionCode");
    p.modelVersion = fixedText(data, "modelVersion");
    p.serialCode = fixedText(data, "modelSerialCode");
    if (const std::optional<PgnField> f = catalogField(kProductInfoPgn, "certificationLevel")) {
        const FieldValue v = Decode_Field(*f, data, f->Bit_Offset());
        // The level decodes as a number, but the text that goes with it is what is kept.
        if (v.state == ValueState::Number) p.certificationLevel = v.text;
    }
    if (auto load = numberField(data, kProductInfoPgn, "loadEquivalency"))
        p.loadEquivalency = static_cast<int>(*load);
    return p;
}

ConfigInfo Decode_Config_Info(std::span<const uint8_t> data) {
    // Three strings one after the other, each as long as its first byte says (at least the
    // length and encoding bytes).
    ConfigInfo c;
    std::optional<std::string>* out[] = {&c.installation1, &c.installation2, &c.manufacturerInfo};
    const char* ids[] = {"installationDescription1", "installationDescription2",
                         "manufacturerInformation"};
    std::size_t at = 0;
    for (int i = 0; i < 3 && at < data.size(); ++i) {
        *out[i] = textField(data, kConfigInfoPgn, ids[i], static_cast<int>(at * 8));
        // With length bytes 7 and 2, the strings start at bytes 0, 7 and 9, that is at bits 0, 56
        // and 72. A length that runs past the end stops the loop, and the remaining strings stay
        // nullopt.
        at += std::max<std::size_t>(data[at], 2);
    }
    return c;
}

std::string BusDevice::Label() const {
    const std::string maker = name ? name->manufacturer : std::string();
    const std::string model = product && product->modelId ? *product->modelId : std::string();
    if (maker.empty()) return model;
    if (model.empty()) return maker;
    return maker + " " + model;
}

// Hands `this` to payloads_ as the callback's context, so the scan has to stay at its address; a
// copy would have its messages reported to the original.
BusDeviceScan::BusDeviceScan() {
    payloads_.Observe_Messages(&BusDeviceScan::Observe, this);
}

void BusDeviceScan::Observe(void* ctx, const WholeMessage& m) {
    static_cast<BusDeviceScan*>(ctx)->Message(m);
}

// Only the first call has an effect: it sets the zero of all relative times and what Timed()
// answers. It has to run before payloads_ gets the data, since Message may be called from inside
// that call and needs the origin.
void BusDeviceScan::Start(bool hasTime, int64_t us) {
    if (started_) return;
    started_ = true;
    timed_ = hasTime;
    firstUs_ = us;
    lastRawUs_ = us;
}

// Microseconds since the first frame. Example in seconds: first frame at 86390, latest at 86399,
// then a time of day of 1. As 1 < 86399 - 43200, the shift grows by 86400, and the result is 86401
// - 86390 = 11. A step back of less than half a day is taken as lines out of order and adds no
// day.
int64_t BusDeviceScan::Relative(bool timeOfDay, int64_t us) {
    // A time of day goes back by most of a day at midnight.
    if (timeOfDay && us + dayShiftUs_ < lastRawUs_ - kDayUs / 2) dayShiftUs_ += kDayUs;
    const int64_t t = us + dayShiftUs_;
    // Keeps the latest time rather than the last one, so a line out of order does not lower the
    // mark that midnight is judged by.
    lastRawUs_ = std::max(lastRawUs_, t);
    return t - firstUs_;
}

void BusDeviceScan::Add_Frame(const CanFrame& f) {
    Start(f.hasTime, f.timeUs);
    payloads_.Add_Frame(f);
}

void BusDeviceScan::Add_Message(const N2kMessage& m, std::span<const uint8_t> data) {
    Start(m.hasTime, m.timeUs);
    payloads_.Add_Message(m, data);
}

void BusDeviceScan::Add_Line(std::string_view line) {
    // lineBytes_ is reused from line to line, so its bytes are good only until the next call.
    // Lines that are neither frame nor message are passed over.
    const LogLine l = Parse_Log_Line(line, &lineBytes_);
    if (l.isFrame)
        Add_Frame(l.frame);
    else if (l.isMessage)
        Add_Message(l.message, lineBytes_);
}

int BusDeviceScan::Record_For(int address) {
    // The present holder goes first, since an unclaimed record of the same address may still
    // exist. Once a holder has left, later traffic of the address goes to an unclaimed record, not
    // to the device that left.
    if (auto h = holder_.find(address); h != holder_.end()) return byName_.at(h->second);
    if (auto u = unclaimed_.find(address); u != unclaimed_.end()) return u->second;
    BusDevice d;
    d.address = address;
    devices_.push_back(d);
    // An index, not a pointer, because a later push_back may move the records.
    const int idx = static_cast<int>(devices_.size() - 1);
    unclaimed_[address] = idx;
    return idx;
}

void BusDeviceScan::Claim(int address, const DeviceName& n) {
    // `known` stays end() for a new NAME even after the insertion into byName_ below, and the test
    // for a return further down relies on that.
    auto known = byName_.find(n.raw);
    int rec;
    if (known == byName_.end()) {
        // Traffic of this address before any claim of it is this device's: the log began after
        // its claim.
        auto u = unclaimed_.find(address);
        // If a named device ever had this address, the unclaimed traffic may be that device's, so
        // the new NAME gets a record of its own. Example: A leaves 35, something still sends from
        // 35, then B claims 35: B does not inherit that traffic.
        const bool everHeld =
            std::any_of(devices_.begin(), devices_.end(), [&](const BusDevice& d) {
                return d.name &&
                       (d.address == address || std::find(d.movedFrom.begin(), d.movedFrom.end(),
                                                          address) != d.movedFrom.end());
            });
        if (u != unclaimed_.end() && !everHeld && address != kNullAddress) {
            rec = u->second;
            unclaimed_.erase(u);
        } else {
            BusDevice d;
            d.address = address;
            devices_.push_back(d);
            rec = static_cast<int>(devices_.size() - 1);
        }
        byName_[n.raw] = rec;
        devices_[static_cast<std::size_t>(rec)].name = n;
    } else {
        rec = known->second;
    }
    // Taken only after the last push_back of this method, which could have left the reference
    // dangling.
    BusDevice& d = devices_[static_cast<std::size_t>(rec)];
    auto held = holder_.find(d.address);
    const bool holds = held != holder_.end() && held->second == n.raw;
    if (address == kNullAddress) { // cannot claim: off the bus
        // Another NAME may have taken the address since, and its entry must stay. The record keeps
        // its old address, so that a later claim elsewhere can be noted as a move.
        if (holds) holder_.erase(held);
        d.onBus = false;
        return;
    }
    if (holds && d.address != address) {
        holder_.erase(held);
        d.movedFrom.push_back(d.address);
    } else if (!holds && !d.onBus && known != byName_.end() && d.address != address &&
               d.address != kNullAddress) {
        // Example: A holds 35 and B claims 35, so A is off the bus; when A then claims 36, 35 goes
        // into its movedFrom. Coming back at 35 is no move.
        d.movedFrom.push_back(d.address); // it lost its address and came back at another
    }
    if (auto other = holder_.find(address); other != holder_.end() && other->second != n.raw)
        devices_[static_cast<std::size_t>(byName_.at(other->second))].onBus = false;
    // Overwrites the entry of a NAME that lost the address. The moves above compare with
    // d.address, so it may change only now.
    holder_[address] = n.raw;
    d.address = address;
    d.onBus = true;
}

void BusDeviceScan::Message(const WholeMessage& m) {
    ++messages_;
    const int64_t t = m.hasTime ? Relative(m.timeOfDay, m.timeUs) : 0;
    // Past the bound on NAMEs, known ones are still followed; a claim by a new one counts as plain
    // traffic of its address. The size test comes first because first<8>() needs 8 bytes.
    const bool claim = m.pgn == kAddressClaimPgn && m.data.size() >= 8 &&
                       (byName_.size() < kMaxNames ||
                        byName_.count(Decode_Device_Name(m.data.first<8>()).raw) != 0);
    if (claim) Claim(m.source, Decode_Device_Name(m.data.first<8>()));
    int rec;
    if (claim && m.source == kNullAddress) {
        // The null address can be shared by several devices, so the claim is filed by NAME and not
        // by address.
        rec = byName_.at(Decode_Device_Name(m.data.first<8>()).raw);
    } else {
        rec = Record_For(m.source);
    }
    BusDevice& d = devices_[static_cast<std::size_t>(rec)];
    // pgns is empty only at the record's first message, so this has to come before the insertion
    // below.
    if (d.pgns.empty() && d.firstUs == 0) d.firstUs = t;
    d.timed = m.hasTime;
    d.lastUs = t;
    auto at = std::lower_bound(d.pgns.begin(), d.pgns.end(), m.pgn);
    if (at == d.pgns.end() || *at != m.pgn) d.pgns.insert(at, m.pgn);
    if (m.pgn == kProductInfoPgn) d.product = Decode_Product_Info(m.data);
    if (m.pgn == kConfigInfoPgn) d.config = Decode_Config_Info(m.data);

    const auto key = std::make_pair(m.pgn, static_cast<int>(m.source));
    // At the bound, pairs already known go on being counted; for a new pair only the device record
    // and messages_ have been updated.
    if (traffic_.size() >= kMaxTrafficPairs && traffic_.count(key) == 0) return;
    PgnTraffic& tr = traffic_[key];
    // Clamped before the cast, which would otherwise turn 65536 into 0.
    const uint16_t len = static_cast<uint16_t>(std::min<std::size_t>(m.data.size(), 0xFFFF));
    // The first message must set the minimum, as the initial 0 would win over every real length.
    if (tr.messages == 0 || len < tr.minLength) tr.minLength = len;
    tr.maxLength = std::max(tr.maxLength, len);
    if (m.framingSeen) {
        tr.framingSeen = true;
        tr.framings |= static_cast<uint8_t>(1u << static_cast<unsigned>(m.framing));
    }
    if (m.hasTime) {
        // Needs an earlier timed message: times of 0 s, 1 s and 4 s give a longest gap of 3 s.
        if (tr.timed && tr.messages > 0) tr.longestGapUs = std::max(tr.longestGapUs, t - tr.lastUs);
        tr.timed = true;
        tr.lastUs = t;
    }
    ++tr.messages;
}

std::vector<BusDevice> BusDeviceScan::Devices() const {
    // Sorts indices and returns copies, since reordering devices_ itself would break the indices
    // in the maps. Records equal in address and first time keep the order in which they were made.
    std::vector<std::size_t> order(devices_.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const BusDevice &x = devices_[a], &y = devices_[b];
        if (x.address != y.address) return x.address < y.address;
        return x.firstUs < y.firstUs;
    });
    std::vector<BusDevice> out;
    out.reserve(order.size());
    for (std::size_t i : order)
        out.push_back(devices_[i]);
    return out;
}

int BusDeviceScan::Address_Of(uint64_t name) const {
    // Claim removes a NAME's old address before entering the new one, so at most one entry
    // matches.
    for (const auto& [address, holder] : holder_)
        if (holder == name) return address;
    return -1;
}

std::optional<uint64_t> BusDeviceScan::Holder_Of(int address) const {
    auto it = holder_.find(address);
    if (it == holder_.end()) return std::nullopt;
    return it->second;
}

bool BusDeviceScan::Seen(uint64_t name) const {
    // byName_ never loses an entry, so this stays true after the device has left the bus.
    return byName_.count(name) != 0;
}

// The pointer leads into devices_ and may dangle once more traffic is added.
const BusDevice* BusDeviceScan::Device_At(int address) const {
    if (auto h = holder_.find(address); h != holder_.end())
        return &devices_[static_cast<std::size_t>(byName_.at(h->second))];
    if (auto u = unclaimed_.find(address); u != unclaimed_.end())
        return &devices_[static_cast<std::size_t>(u->second)];
    return nullptr;
}

// Unlike a device pointer, this one stays valid while traffic is added, as a std::map does not
// move its entries; the counts behind it go on changing.
const PgnTraffic* BusDeviceScan::Traffic(uint32_t pgn, int source) const {
    auto it = traffic_.find({pgn, source});
    return it == traffic_.end() ? nullptr : &it->second;
}

FileStatus Read_Bus_Devices(const std::string& path, BusDeviceScan& scan) {
    // Adds to what `scan` holds already: a second log read into it keeps the time origin of the
    // first.
    return For_Each_Log_Line(path,
                             [&scan](std::string_view line, uint64_t) { scan.Add_Line(line); });
}

} // namespace cf
