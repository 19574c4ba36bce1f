/*
 * Checks the settings against a list of number ranges built anew for the settings at hand.
 * ParGen_Field_Errors gives every failing field, and Controllo_Dati reduces that to the first
 * message, so the order of the rules decides what is reported. Settings_As_Shown stands apart and
 * replaces choices that are out of range.
 */
#include "core/editors/ParGenChecks.h"

#include "core/workspace/NumberRule.h"

#include <vector>

namespace cf {

namespace {

// One range check: when it applies, the text must be a number within lo..hi.
struct RangeRule {
    bool applies;
    // Points into the settings being checked, which must outlive the rule.
    const std::string* text;
    int32_t lo;
    int32_t hi;
    int message;
    std::string element; // the ParGen.xml element the value is written to
    ParGenField field;
};

// The rules in the order they run; the first failing one is reported.
std::vector<RangeRule> rangeRules(const ParGenSettings& s) {
    // Picks which of the two FECA limits applies, never both: a time-out of 5000 passes for type 1
    // and fails for the others.
    const bool type1 = s.Device_Type == 1;
    std::vector<RangeRule> rules = {
        {true, &s.TimeOut_Data, 0, 100000, kTextTimeOutData, "TimeOut_Data",
         ParGenField::TimeOutData},
        {type1, &s.NMEA2000_DEVICE_ID, 0, 239, kTextDeviceId, "NMEA2000_DEVICE_ID",
         ParGenField::DeviceId},
        {type1 && s.Filter_FECA, &s.TimeOut_FECA, 0, 10000, kTextFecaType1, "TimeOut_FECA",
         ParGenField::TimeOutFeca},
        {!type1 && s.Filter_FECA, &s.TimeOut_FECA, 0, 1000, kTextFecaOther, "TimeOut_FECA",
         ParGenField::TimeOutFeca},
    };
    const std::string n[4] = {"1", "2", "3", "4"};
    for (int i = 0; i < 4; ++i)
        rules.push_back({true, &s.IP[i], 0, 255, kTextIp[i], "IP" + n[i],
                         Octet_Field(ParGenField::Ip, i)});
    for (int i = 0; i < 4; ++i)
        rules.push_back({true, &s.SN[i], 0, 255, kTextMask[i], "SN" + n[i],
                         Octet_Field(ParGenField::SubnetMask, i)});
    // The gateway octets count only while EN_GAT is set; otherwise their texts may hold anything.
    for (int i = 0; i < 4; ++i)
        rules.push_back({s.EN_GAT, &s.GAT[i], 0, 255, kTextGateway[i], "GAT" + n[i],
                         Octet_Field(ParGenField::Gateway, i)});
    rules.push_back({true, &s.PORT, 0, 65535, kTextPort, "PORT", ParGenField::Port});
    return rules;
}

} // namespace

std::vector<ParGenFieldError> ParGen_Field_Errors(const ParGenSettings& s) {
    std::vector<ParGenFieldError> out;
    for (const RangeRule& r : rangeRules(s)) {
        if (!r.applies) continue;
        // The rules all start at 0, so -1 makes an empty or non-numeric text fail.
        int32_t v = Int_Or_Default(*r.text, -1);
        if (v < r.lo || v > r.hi) out.push_back({r.element, r.message, r.field});
    }
    return out;
}

std::optional<int> Controllo_Dati(const ParGenSettings& s) {
    const std::vector<ParGenFieldError> errors = ParGen_Field_Errors(s);
    if (errors.empty()) return std::nullopt;
    return errors.front().message;
}

// Works on its own copy, so the caller's settings stay as they were. Each choice is judged alone:
// a bad Protocol does not reset the baud rate.
ParGenSettings Settings_As_Shown(ParGenSettings s) {
    const ParGenSettings defaults;
    if (s.Device_Type < 0 || s.Device_Type >= kDeviceTypeCount)
        s.Device_Type = defaults.Device_Type;
    if (s.BaudRateCAN < 0 || s.BaudRateCAN >= kBaudRateCount) s.BaudRateCAN = defaults.BaudRateCAN;
    if (s.Protocol < 0 || s.Protocol >= kProtocolCount) s.Protocol = defaults.Protocol;
    return s;
}

} // namespace cf
