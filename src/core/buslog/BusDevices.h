#pragma once
// The devices of an NMEA 2000 bus, from a log or live traffic: per device its NAME (from its
// address claims), its product and configuration information, the PGNs it sent and when it was
// seen; and per PGN and source what the messages were like (framing, lengths, the longest
// interval), for auditing a receive table against the bus. An address claimed by a NAME that
// held another address before is a move of that device.

#include "core/buslog/BusLog.h"
#include "core/buslog/LastPayloads.h"
#include "core/fs/FileError.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace cf {

inline constexpr uint32_t kAddressClaimPgn = 60928;
inline constexpr uint32_t kProductInfoPgn = 126996;
inline constexpr uint32_t kConfigInfoPgn = 126998;
inline constexpr int kNullAddress = 254; // "cannot claim an address"

// The 64-bit NAME of an address claim, its fields as the catalog lays them out. Every value of a
// NAME field is a value (there is no "not available" code); the names come from the catalog's
// lookups and are empty where the lookup has none.
struct DeviceName {
    uint64_t raw = 0;
    uint32_t uniqueNumber = 0;     // 21 bits
    uint16_t manufacturerCode = 0; // 11 bits
    std::string manufacturer;      // "Airmar"; empty when the catalog has no name for it
    uint8_t deviceInstance = 0;    // 8 bits: the lower 3 and the upper 5 together
    uint8_t deviceFunction = 0;    // 8 bits
    uint8_t deviceClass = 0;       // 7 bits
    std::string deviceClassName;   // "Navigation"
    uint8_t systemInstance = 0;    // 4 bits
    uint8_t industryGroup = 0;     // 3 bits
    std::string industryGroupName; // "Marine"
    bool arbitraryAddressCapable = false;
};

// The NAME from the 8 data bytes of PGN 60928.
DeviceName Decode_Device_Name(std::span<const uint8_t, 8> data);
// "C078820010E3B99F": 16 hexadecimal digits, most significant first.
std::string Device_Name_Hex(uint64_t raw);
// The NAME of 16 hexadecimal digits, or nullopt.
std::optional<uint64_t> Parse_Device_Name(std::string_view hex);

// PGN 126996. A field the message does not hold, or holds as "not available", is nullopt.
struct ProductInfo {
    std::optional<double> nmea2000Version; // 1.3
    std::optional<int> productCode;
    std::optional<std::string> modelId, softwareVersion, modelVersion, serialCode;
    std::optional<std::string> certificationLevel; // "Level B"
    std::optional<int> loadEquivalency;
};
ProductInfo Decode_Product_Info(std::span<const uint8_t> data);

// PGN 126998: the installer's two installation descriptions and the maker's information.
struct ConfigInfo {
    std::optional<std::string> installation1, installation2, manufacturerInfo;
};
ConfigInfo Decode_Config_Info(std::span<const uint8_t> data);

// One device: a NAME (with every address it claimed), or an address that sent without a claim.
struct BusDevice {
    int address = 0;                // the last address it claimed or sent from
    std::optional<DeviceName> name; // nullopt: the address never claimed
    bool onBus = true;              // false once its address went to another NAME or it claimed
                                    // the null address
    std::optional<ProductInfo> product;
    std::optional<ConfigInfo> config;
    std::vector<uint32_t> pgns; // ascending
    bool timed = false;
    int64_t firstUs = 0, lastUs = 0; // from the log's first frame
    std::vector<int> movedFrom;      // earlier addresses, oldest first

    // "Airmar DST200", "Airmar", "DST200", or "" when neither is known.
    std::string Label() const;
};

// What the messages of one PGN from one source were like.
struct PgnTraffic {
    uint64_t messages = 0;
    uint8_t framings = 0; // bit per PgnFraming seen on the bus (Single, FastPacket, IsoTransport)
    bool framingSeen = false;
    uint16_t minLength = 0, maxLength = 0;
    bool timed = false;
    int64_t lastUs = 0;
    int64_t longestGapUs = -1; // -1 before a second timed message
};

class BusDeviceScan {
public:
    BusDeviceScan();
    BusDeviceScan(const BusDeviceScan&) = delete;
    BusDeviceScan& operator=(const BusDeviceScan&) = delete;

    void Add_Frame(const CanFrame& f);
    // A whole message; `data` holds all its bytes (else its head serves when it holds them).
    void Add_Message(const N2kMessage& m, std::span<const uint8_t> data = {});
    void Add_Line(std::string_view line);

    // By address, then by when they were first seen.
    std::vector<BusDevice> Devices() const;
    // The address the NAME holds now, or -1 when it is not on the bus (never seen, or left).
    int Address_Of(uint64_t name) const;
    // The NAME that holds `address` now, or nullopt.
    std::optional<uint64_t> Holder_Of(int address) const;
    // Whether the NAME was seen at all.
    bool Seen(uint64_t name) const;
    // The device record of the holder of `address` (or of the unclaimed address), or null.
    const BusDevice* Device_At(int address) const;
    const PgnTraffic* Traffic(uint32_t pgn, int source) const;
    bool Timed() const { return timed_; }
    uint64_t Messages() const { return messages_; }

private:
    static void Observe(void* ctx, const WholeMessage& m);
    void Message(const WholeMessage& m);
    void Start(bool hasTime, int64_t us);
    int64_t Relative(bool timeOfDay, int64_t us);
    int Record_For(int address);
    void Claim(int address, const DeviceName& n);

    LastPayloads payloads_;
    std::vector<uint8_t> lineBytes_;
    std::vector<BusDevice> devices_;
    std::map<uint64_t, int> byName_; // NAME -> record
    std::map<int, int> unclaimed_;   // address that sent without a claim -> record
    std::map<int, uint64_t> holder_; // address -> NAME now holding it
    std::map<std::pair<uint32_t, int>, PgnTraffic> traffic_;
    bool started_ = false, timed_ = false;
    int64_t firstUs_ = 0, lastRawUs_ = 0, dayShiftUs_ = 0;
    uint64_t messages_ = 0;
};

// Reads a bus log into `scan`. The file's error, if any.
FileStatus Read_Bus_Devices(const std::string& path, BusDeviceScan& scan);

// The NAME's first four digits and an ellipsis, "C078…", where a line has no room for all 16.
std::string Short_Device_Name(uint64_t raw);

} // namespace cf
