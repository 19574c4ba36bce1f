#include "cli/DevicesOutput.h"

#include "cli/Command.h"
#include "cli/Print.h"
#include "core/catalog/FieldDecode.h"

namespace cf::cli {

namespace {

template <class T> Json orNull(const std::optional<T>& v) {
    return v ? Json(*v) : Json(nullptr);
}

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

std::optional<bool> Json_Format(const Command& cmd, const Args& args, int& status) {
    const std::string* format = args.Value("--format");
    if (!format || *format == "text") return false;
    if (*format == "json") return true;
    status = Usage_Error(cmd, "--format takes text or json, not '" + *format + "'");
    return std::nullopt;
}

Json Devices_Json(const BusDeviceScan& scan) {
    Json list = Json::array();
    for (const BusDevice& d : scan.Devices()) {
        Json o;
        o["address"] = d.address;
        const DeviceName* n = d.name ? &*d.name : nullptr;
        o["name"] = n ? Json(Device_Name_Hex(n->raw)) : Json(nullptr);
        o["unique_number"] = n ? Json(n->uniqueNumber) : Json(nullptr);
        o["manufacturer_code"] = n ? Json(n->manufacturerCode) : Json(nullptr);
        o["manufacturer"] = n && !n->manufacturer.empty() ? Json(n->manufacturer) : Json(nullptr);
        o["device_instance"] = n ? Json(n->deviceInstance) : Json(nullptr);
        o["device_function"] = n ? Json(n->deviceFunction) : Json(nullptr);
        o["device_class"] = n ? Json(named(n->deviceClassName, n->deviceClass)) : Json(nullptr);
        o["system_instance"] = n ? Json(n->systemInstance) : Json(nullptr);
        o["industry_group"] =
            n ? Json(named(n->industryGroupName, n->industryGroup)) : Json(nullptr);
        const ProductInfo p = d.product.value_or(ProductInfo{});
        o["product_code"] = orNull(p.productCode);
        o["model_id"] = orNull(p.modelId);
        o["software_version"] = orNull(p.softwareVersion);
        o["model_version"] = orNull(p.modelVersion);
        o["serial_code"] = orNull(p.serialCode);
        o["nmea2000_version"] = p.nmea2000Version ? Json_Number(*p.nmea2000Version) : Json(nullptr);
        o["certification_level"] = orNull(p.certificationLevel);
        o["load_equivalency"] = orNull(p.loadEquivalency);
        const ConfigInfo c = d.config.value_or(ConfigInfo{});
        o["installation1"] = orNull(c.installation1);
        o["installation2"] = orNull(c.installation2);
        o["pgns"] = d.pgns;
        o["first_seen"] = d.timed ? Json_Number(seconds(d.firstUs)) : Json(nullptr);
        o["last_seen"] = d.timed ? Json_Number(seconds(d.lastUs)) : Json(nullptr);
        o["moved_from"] = d.movedFrom;
        list.push_back(std::move(o));
    }
    return Json{{"devices", list}};
}

void Print_Devices(const std::string& name, const BusDeviceScan& scan) {
    const std::vector<BusDevice> devices = scan.Devices();
    Out() << name << ": " << devices.size() << (devices.size() == 1 ? " device" : " devices")
          << "\n";
    for (const BusDevice& d : devices) {
        const std::string label = d.Label();
        Out() << "\n"
              << d.address << "  "
              << (label.empty() ? "(maker and model not seen)" : Escape_Controls(label));
        if (d.name)
            Out() << "  NAME " << Device_Name_Hex(d.name->raw);
        else
            Out() << "  no address claim seen";
        if (!d.onBus) Out() << "  (left the bus)";
        Out() << "\n";
        if (const DeviceName* n = d.name ? &*d.name : nullptr)
            Out() << "    unique number " << n->uniqueNumber << ", manufacturer "
                  << n->manufacturerCode << (n->manufacturer.empty() ? "" : " " + n->manufacturer)
                  << ", instance " << int{n->deviceInstance} << ", function "
                  << int{n->deviceFunction} << ", class "
                  << named(n->deviceClassName, n->deviceClass) << ", system "
                  << int{n->systemInstance} << ", industry "
                  << named(n->industryGroupName, n->industryGroup) << "\n";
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
    if (scan.Messages() == 0) {
        if (!asJson) Out() << "No NMEA 2000 message in " << name << ": no device to list.\n";
        return kExitFailed;
    }
    return kExitOk;
}

} // namespace cf::cli
