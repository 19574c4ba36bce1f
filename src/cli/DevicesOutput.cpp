/*
 * Writes the devices gathered from a bus log or a live bus as one JSON object or as blocks of
 * text. Report_Devices picks the form from the flag that Json_Format worked out earlier, then
 * derives the exit status from the number of messages. Both forms walk the same device list. What
 * was not seen becomes null in JSON, and a dash, empty quotes or a short phrase in text.
 */
#include "cli/DevicesOutput.h"

#include "cli/Command.h"
#include "cli/Print.h"
#include "core/catalog/FieldDecode.h"

namespace cf::cli {

namespace {

using json = Json;

// Both branches are made json explicitly, because the conditional operator needs a common type for
// a value and a null.
template <class T> json orNull(const std::optional<T>& v) {
    return v ? json(*v) : json(nullptr);
}

// Microseconds to seconds: 2500000 gives 2.5.
double seconds(int64_t us) {
    return static_cast<double>(us) / 1e6;
}

// A lookup's name, or its number where the catalog names none.
std::string named(const std::string& name, int value) {
    return name.empty() ? std::to_string(value) : name;
}

std::string timeText(int64_t us) {
    return Format_Field_Number(seconds(us), 0.1) + " s";
}

} // namespace

// `status` is written only when the result is nullopt, so a caller must test the optional itself
// before its value: a contained false is a valid answer and means text.
std::optional<bool> Json_Format(const Command& cmd, const Args& args, int& status) {
    const std::string* format = args.Value("--format");
    if (!format || *format == "text") return false;
    if (*format == "json") return true;
    status = Usage_Error(cmd, "--format takes text or json, not '" + *format + "'");
    return std::nullopt;
}

json Devices_Json(const BusDeviceScan& scan) {
    json list = json::array();
    for (const BusDevice& d : scan.Devices()) {
        json o;
        o["address"] = d.address;
        // Null when no address claim gave a NAME; each key taken from the NAME tests it, so the
        // keys stay in the object with null values.
        const DeviceName* n = d.name ? &*d.name : nullptr;
        o["name"] = n ? json(Device_Name_Hex(n->raw)) : json(nullptr);
        o["unique_number"] = n ? json(n->uniqueNumber) : json(nullptr);
        o["manufacturer_code"] = n ? json(n->manufacturerCode) : json(nullptr);
        // Also null when the code has no known maker name; the number is still in
        // "manufacturer_code".
        o["manufacturer"] = n && !n->manufacturer.empty() ? json(n->manufacturer) : json(nullptr);
        o["device_instance"] = n ? json(n->deviceInstance) : json(nullptr);
        o["device_function"] = n ? json(n->deviceFunction) : json(nullptr);
        // Unlike the manufacturer, a class without a catalog name falls back to its number as
        // text, so 25 would give the string "25" and the key keeps one type.
        o["device_class"] = n ? json(named(n->deviceClassName, n->deviceClass)) : json(nullptr);
        o["system_instance"] = n ? json(n->systemInstance) : json(nullptr);
        o["industry_group"] =
            n ? json(named(n->industryGroupName, n->industryGroup)) : json(nullptr);
        // An empty ProductInfo stands in when none was received, so the keys below need only the
        // null test per field. ConfigInfo is handled the same way.
        const ProductInfo p = d.product.value_or(ProductInfo{});
        o["product_code"] = orNull(p.productCode);
        o["model_id"] = orNull(p.modelId);
        o["software_version"] = orNull(p.softwareVersion);
        o["model_version"] = orNull(p.modelVersion);
        o["serial_code"] = orNull(p.serialCode);
        o["nmea2000_version"] = p.nmea2000Version ? Json_Number(*p.nmea2000Version) : json(nullptr);
        o["certification_level"] = orNull(p.certificationLevel);
        o["load_equivalency"] = orNull(p.loadEquivalency);
        const ConfigInfo c = d.config.value_or(ConfigInfo{});
        o["installation1"] = orNull(c.installation1);
        o["installation2"] = orNull(c.installation2);
        o["pgns"] = d.pgns;
        // A log without times gives null and not 0, which would read as the start of the log.
        o["first_seen"] = d.timed ? json(seconds(d.firstUs)) : json(nullptr);
        o["last_seen"] = d.timed ? json(seconds(d.lastUs)) : json(nullptr);
        o["moved_from"] = d.movedFrom;
        list.push_back(std::move(o));
    }
    return json{{"devices", list}};
}

void Print_Devices(const std::string& name, const BusDeviceScan& scan) {
    // Kept in a variable so that the count in the heading and the blocks below come from the same
    // list.
    const std::vector<BusDevice> devices = scan.Devices();
    Out() << name << ": " << devices.size() << (devices.size() == 1 ? " device" : " devices")
          << "\n";
    for (const BusDevice& d : devices) {
        const std::string label = d.Label();
        // The label is escaped so that a line break in it cannot split the heading line of the
        // device.
        Out() << "\n"
              << d.address << "  "
              << (label.empty() ? "(maker and model not seen)" : Escape_Controls(label));
        if (d.name)
            Out() << "  NAME " << Device_Name_Hex(d.name->raw);
        else
            Out() << "  no address claim seen";
        if (!d.onBus) Out() << "  (left the bus)";
        Out() << "\n";
        // int{} makes the stream print a number even where the field is a byte type, which would
        // otherwise come out as a character.
        if (const DeviceName* n = d.name ? &*d.name : nullptr)
            Out() << "    unique number " << n->uniqueNumber << ", manufacturer "
                  << n->manufacturerCode << (n->manufacturer.empty() ? "" : " " + n->manufacturer)
                  << ", instance " << int{n->deviceInstance} << ", function "
                  << int{n->deviceFunction} << ", class "
                  << named(n->deviceClassName, n->deviceClass) << ", system "
                  << int{n->systemInstance} << ", industry "
                  << named(n->industryGroupName, n->industryGroup) << "\n";
        // The line is left out when no product information came at all; when it came in part, each
        // missing field shows as "-".
        if (d.product) {
            const ProductInfo& p = *d.product;
            Out() << "    product code " << (p.productCode ? std::to_string(*p.productCode) : "-")
                  << ", software " << p.softwareVersion.value_or("-") << ", model version "
                  << p.modelVersion.value_or("-") << ", serial " << p.serialCode.value_or("-")
                  << ", NMEA 2000 "
                  << (p.nmea2000Version ? Format_Field_Number(*p.nmea2000Version, 0.001) : "-")
                  << ", " << p.certificationLevel.value_or("-") << ", load equivalency "
                  << (p.loadEquivalency ? std::to_string(*p.loadEquivalency) : "-") << "\n";
        }
        // A missing description prints as empty quotes, so text does not tell it from an empty
        // one; the JSON does, with null.
        if (d.config)
            Out() << "    installation \"" << Escape_Controls(d.config->installation1.value_or(""))
                  << "\" / \"" << Escape_Controls(d.config->installation2.value_or(""))
                  << "\", manufacturer information \""
                  << Escape_Controls(d.config->manufacturerInfo.value_or("")) << "\"\n";
        Out() << "    PGNs";
        for (uint32_t pgn : d.pgns)
            Out() << " " << pgn;
        Out() << "\n";
        if (d.timed)
            Out() << "    seen from " << timeText(d.firstUs) << " to " << timeText(d.lastUs);
        else
            Out() << "    the log has no times";
        // Continues the line of the times, whichever form that took, so the line break comes only
        // after it.
        if (!d.movedFrom.empty()) {
            Out() << "; moved from";
            for (int a : d.movedFrom)
                Out() << " " << a;
        }
        Out() << "\n";
    }
}

int Report_Devices(const std::string& name, const BusDeviceScan& scan, bool asJson) {
    if (asJson)
        Out() << Json_Text(Devices_Json(scan));
    else
        Print_Devices(name, scan);
    // Tested after printing, so a script still gets its JSON object along with status 1. The extra
    // sentence is for text only, as it would spoil the JSON.
    if (scan.Messages() == 0) {
        if (!asJson) Out() << "No NMEA 2000 message in " << name << ": no device to list.\n";
        return kExitFailed;
    }
    return kExitOk;
}

} // namespace cf::cli
