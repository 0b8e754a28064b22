#include "Classes/block/frame/CommonTool.h"

#include "Classes/block/economy/Days.h"
#include "Classes/block/economy/Tables.h"
#include "Classes/block/frame/GoalEvents.h"
#include "Classes/block/frame/Payer.h"
#include "Classes/block/frame/StoredState.h"
#include "engine/platform/Calendar.h"
#include "engine/platform/Device.h"
#include "engine/platform/Plist.h"
#include "engine/storage/KeyValueStore.h"

#include <span>
#include <utility>
#include <vector>

CommonTool* CommonTool::getInstance() {
    static CommonTool* tool = new CommonTool();  // never destroyed, like the screens expect
    return tool;
}

std::tm CommonTool::getcurrTime() const {
    return qv::Calendar::getInstance().now().toTm();
}

int CommonTool::getDayTime() const {
    std::tm t = getcurrTime();
    return t.tm_year * 365 + t.tm_yday;
}

namespace {
// A daily video quota: on a new day the day and the count are stored in one commit, so a
// kill between them never keeps yesterday's count under today's day.
bool videoQuota(const state::IntKey& dayKey, const state::IntKey& countKey, int dayOfYear) {
    bool ready = false;
    payer::together([&] {
        economy::Quota q = economy::videoQuota(dayKey.get(), countKey.get(), dayOfYear);
        if (q.restart) {
            dayKey.set(dayOfYear);
            countKey.set(0);
        }
        ready = q.ready;
    });
    return ready;
}
}  // namespace

int CommonTool::today() const {
    return getcurrTime().tm_yday;
}

bool CommonTool::isDailyReady() const {
    return economy::onceADayReady(state::LastDailyDay.get(), today());
}

bool CommonTool::isShareCoinReady() const {
    return economy::onceADayReady(state::ShareCoinReady.get(), today());
}

bool CommonTool::isFirstDraw() const {
    return isFirstDraw(today());
}

bool CommonTool::isFirstDraw(int day) const {
    return economy::isFirstDraw(state::LastDrawDay.get(), day);
}

bool CommonTool::isHitsVideoReady() {
    return videoQuota(state::LastHitsVideoDay, state::hitsVideoTimes, today());
}

bool CommonTool::isCoinVideoReady() {
    return videoQuota(state::LastCoinVideoDay, state::coinVideoTimes, today());
}

std::string CommonTool::getStringByKey(const char* key) const {
    // Every language without a table of its own, Chinese included, reads the German one.
    const char* table = "languages/ge.plist";
    switch (qv::Device::getCurrentLanguage()) {
        case qv::LanguageType::English:
            table = "languages/en.plist";
            break;
        case qv::LanguageType::French:
            table = "languages/fr.plist";
            break;
        case qv::LanguageType::Italian:
            table = "languages/it.plist";
            break;
        default:
            break;
    }
    auto dict = qv::Plist::loadDictionary(table);
    if (!dict || !key) return {};
    auto it = dict.value().find(key);
    if (it == dict.value().end() || !it->second.isString()) return {};
    return it->second.asString();
}

// ------------------------------------------------------------------ stars and grades

int CommonTool::gradeThreshold(int grade) {
    return economy::gradeThreshold(grade);
}

CommonTool::GradeStep CommonTool::gradeStep(int stars, int grade) {
    return economy::gradeStep(stars, grade);
}

CommonTool::GradeStep CommonTool::storedGradeStep() {
    return gradeStep(state::Star_Number.get(), state::User_Grade.get());
}

bool CommonTool::getStar(int stars) {
    // The stars, the grade, its unlocks and the goal progress land in one commit: a grade
    // written without its unlocks would keep the scenes locked for good, as unlocks follow
    // only a change of grade.
    qv::KeyValueStore::Transaction award;
    if (goals_) goals_->starsEarned(stars);
    const int total = state::Star_Number.add(stars);
    // A stored grade outside 0..45 (a broken store) is read as the nearest valid one.
    const int before = state::User_Grade.get();
    const int g = economy::gradeAfter(total, before);
    if (g == before) return false;
    state::User_Grade.set(g);
    if (goals_) goals_->gradeRose(g);
    std::span<const economy::SceneId> opened = economy::unlocksAt(g);
    if (!opened.empty()) {
        std::vector<std::pair<int, int>> scenes;
        for (economy::SceneId id : opened) {
            state::sceneLocked(id.mode, id.scene).set(false);
            scenes.emplace_back(id.mode, id.scene);
        }
        if (goals_) goals_->scenesUnlocked(scenes);
    }
    return true;
}
