/*
 * Holds the option table, the summary and the help text that both programs put into their own
 * Command for devices. Since cf40718 hands its arguments on for a live source and the other
 * program reads them again, a single table keeps an option accepted by one from being refused by
 * the other.
 */
#pragma once
// The help and the options of cf40718 devices, shared by cf40718 (which reads logs and starts
// the listening program for a live source) and cf40718-listen.

#include "cli/ListenUsage.h"
#include "cli/Options.h"

namespace cf::cli {

// The time used without --seconds is not set here: the listening side falls back to
// kDevicesDefaultSeconds. The option is accepted for logs too at this stage, and Run_Devices then
// refuses it with a usage error.
inline constexpr Option kDevicesOptions[] = {
    Number_Option("--seconds", 1, kListenMaxSeconds),
    Word_Option("--format", "text or json"),
};

inline constexpr const char* kDevicesSummary = "list the devices of a bus log or a live bus";

// This text repeats facts kept elsewhere, and nothing ties them together: the 10 seconds are
// kDevicesDefaultSeconds, the JSON keys are those written by Devices_Json, and the statuses come
// from Report_Devices and the run functions. A change there needs the same change here. The pieces
// are joined into one string, so each line needs its own \n.
inline constexpr const char* kDevicesUsage =
    "usage: cf40718 devices LOG|SOURCE [--seconds N] [--format text|json]\n\n"
    "Lists the devices of the NMEA 2000 bus in a bus log (any format cf40718 learn reads;\n"
    "\"-\" reads standard input) or, for a SOURCE as cf40718 listen takes it (can:..., tcp:...,\n"
    "udp:..., serial:...), heard live for N seconds (10 unless told; nothing is ever sent).\n"
    "Per source address: the device's NAME from its address claim (PGN 60928: unique number,\n"
    "manufacturer, device instance, function and class, system instance, industry group), its\n"
    "product information (PGN 126996: model, software and model version, serial code, NMEA 2000\n"
    "version, certification level, load equivalency), its configuration information (PGN\n"
    "126998: the two installation descriptions and the manufacturer's information), the PGNs it\n"
    "sent and when it was first and last seen, in seconds from the log's first frame. A NAME\n"
    "that claims another address later in the log has moved: its old addresses are listed.\n"
    "An address that sent without ever claiming is listed without a NAME. Devices only answer\n"
    "with their claim and product information when asked, or at power-up: a log recorded while\n"
    "they start, or while a display asks for them, names them all.\n\n"
    "With --format json one object {\"devices\": [...]} is printed, each device with the keys\n"
    "address, name (16 hexadecimal digits, most significant first), unique_number,\n"
    "manufacturer_code, manufacturer, device_instance, device_function, device_class,\n"
    "system_instance, industry_group, product_code, model_id, software_version, model_version,\n"
    "serial_code, nmea2000_version, certification_level, load_equivalency, installation1,\n"
    "installation2, pgns, first_seen, last_seen and moved_from; null for what was not seen.\n"
    "The exit status is 1 when the log cannot be read, the source cannot be opened or no\n"
    "NMEA 2000 message came, 2 for a usage error.\n";

} // namespace cf::cli
