#include "Classes/block/frame/CommonTool.h"

#include "Classes/block/frame/StoredState.h"
#include "engine/platform/Calendar.h"
#include "engine/platform/Device.h"
#include "engine/platform/Plist.h"

CommonTool* CommonTool::getInstance() {
    static CommonTool* tool = new CommonTool();  // never destroyed, like the screens expect
    return tool;
}

std::tm CommonTool::getcurrTime() const {
    qv::DateTime now = qv::Calendar::getInstance().now();
    std::tm t{};
    t.tm_year = now.year - 1900;
    t.tm_mon = now.month - 1;
    t.tm_mday = now.day;
    t.tm_hour = now.hour;
    t.tm_min = now.minute;
    t.tm_sec = now.second;
    t.tm_wday = now.weekday;
    t.tm_yday = now.dayOfYear;
    return t;
}

int CommonTool::getDayTime() const {
    std::tm t = getcurrTime();
    return t.tm_year * 365 + t.tm_yday;
}

namespace {
// Taken today when the stored day-of-year + 1 is today's.
bool readyByDayPlusOne(const state::IntKey& key, int dayOfYear) {
    int stored = key.get();
    return !(stored != 0 && stored == dayOfYear + 1);
}

bool videoQuota(const state::IntKey& dayKey, const state::IntKey& countKey, int dayOfYear) {
    if (dayKey.get() == dayOfYear) return countKey.get() < 3;
    dayKey.set(dayOfYear);
    countKey.set(0);
    return true;
}
}  // namespace

bool CommonTool::isDailyReady() const { return readyByDayPlusOne(state::LastDailyDay, getcurrTime().tm_yday); }

bool CommonTool::isShareCoinReady() const {
    return readyByDayPlusOne(state::ShareCoinReady, getcurrTime().tm_yday);
}

bool CommonTool::isFirstDraw() const {
    int stored = state::LastDrawDay.get();
    return stored == getcurrTime().tm_yday || stored == 0;
}

bool CommonTool::isHitsVideoReady() {
    return videoQuota(state::LastHitsVideoDay, state::hitsVideoTimes, getcurrTime().tm_yday);
}

bool CommonTool::isCoinVideoReady() {
    return videoQuota(state::LastCoinVideoDay, state::coinVideoTimes, getcurrTime().tm_yday);
}

std::string CommonTool::getStringByKey(const char* key) const {
    const char* table = "languages/en.plist";
    switch (qv::Device::getCurrentLanguage()) {
        case qv::LanguageType::German: table = "languages/ge.plist"; break;
        case qv::LanguageType::French: table = "languages/fr.plist"; break;
        case qv::LanguageType::Italian: table = "languages/it.plist"; break;
        default: break;
    }
    auto dict = qv::Plist::loadDictionary(table);
    if (!dict || !key) return {};
    auto it = dict.value().find(key);
    if (it == dict.value().end() || !it->second.isString()) return {};
    return it->second.asString();
}
