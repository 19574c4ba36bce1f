#include "core/editors/ParGenChecks.h"

#include "core/workspace/NumberRule.h"

#include <vector>

namespace cf {

namespace {

// One range check: when it applies, the text must be a number within lo..hi.
struct RangeRule {
    bool applies;
    const std::string* text;
    int32_t lo;
    int32_t hi;
    int message;
};

// The rules in the order they run; the first failing one is reported.
std::vector<RangeRule> Rules(const ParGenSettings& s) {
    const bool type1 = s.Device_Type == 1;
    std::vector<RangeRule> rules = {
        {true, &s.TimeOut_Data, 0, 100000, kTextTimeOutData},
        {type1, &s.NMEA2000_DEVICE_ID, 0, 239, kTextDeviceId},
        {type1 && s.Filter_FECA, &s.TimeOut_FECA, 0, 10000, kTextFecaType1},
        {!type1 && s.Filter_FECA, &s.TimeOut_FECA, 0, 1000, kTextFecaOther},
    };
    for (int i = 0; i < 4; ++i)
        rules.push_back({true, &s.IP[i], 0, 255, kTextIpFirst + i});
    for (int i = 0; i < 4; ++i)
        rules.push_back({true, &s.SN[i], 0, 255, kTextMaskFirst + i});
    for (int i = 0; i < 4; ++i)
        rules.push_back({s.EN_GAT, &s.GAT[i], 0, 255, kTextGatewayFirst + i});
    rules.push_back({true, &s.PORT, 0, 65535, kTextPort});
    return rules;
}

} // namespace

std::optional<int> Controllo_Dati(const ParGenSettings& s) {
    for (const RangeRule& r : Rules(s)) {
        if (!r.applies) continue;
        int32_t v = Int_Or_Default(*r.text, -1);
        if (v < r.lo || v > r.hi) return r.message;
    }
    return std::nullopt;
}

ParGenSettings Settings_As_Shown(ParGenSettings s) {
    const ParGenSettings defaults;
    if (s.Device_Type < 0 || s.Device_Type >= kDeviceTypeCount)
        s.Device_Type = defaults.Device_Type;
    if (s.BaudRateCAN < 0 || s.BaudRateCAN >= kBaudRateCount) s.BaudRateCAN = defaults.BaudRateCAN;
    if (s.Protocol < 0 || s.Protocol >= kProtocolCount) s.Protocol = defaults.Protocol;
    return s;
}

} // namespace cf
