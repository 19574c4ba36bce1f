#pragma once
// What cf40718 devices prints, for a log and for a live source alike: the devices as text or
// as JSON (the JSON a contract for scripts).

#include "core/buslog/BusDevices.h"

#include "core/json/Json.h"

#include <optional>
#include <string>

namespace cf::cli {

// How long cf40718 devices SOURCE listens unless told.
inline constexpr int kDevicesDefaultSeconds = 10;

struct Command;
struct Args;
// The format asked for: false text, true JSON; nullopt (after a usage error) for another word.
std::optional<bool> Json_Format(const Command& cmd, const Args& args, int& status);

// {"devices": [...]}, one object per device with every field, null for what was not seen.
Json Devices_Json(const BusDeviceScan& scan);

// The devices as text for reading: a line per device and its details under it.
void Print_Devices(const std::string& name, const BusDeviceScan& scan);

// Prints the devices in `format` ("text" or "json"); the exit status: 1 when the log gave no
// message at all.
int Report_Devices(const std::string& name, const BusDeviceScan& scan, bool asJson);

} // namespace cf::cli
