#include "Classes/block/frame/CommonTool.h"

#include "Classes/block/frame/GoalEvents.h"
#include "Classes/block/frame/StoredState.h"
#include "engine/platform/Calendar.h"
#include "engine/platform/Device.h"
#include "engine/platform/Plist.h"
#include "engine/storage/KeyValueStore.h"

#include <algorithm>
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

bool CommonTool::isDailyReady() const {
    return readyByDayPlusOne(state::LastDailyDay, getcurrTime().tm_yday);
}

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

namespace {
// T[g]: the total stars that raise grade g to g + 1. The step from 44 to 45 continues the
// steps of 50 (1690).
constexpr int kThresholds[45] = {10,   30,   50,   70,   90,   110,  130,  150,  170,  190,  220,  250,
                                 280,  310,  340,  370,  400,  430,  490,  530,  570,  610,  650,  690,
                                 730,  770,  810,  850,  890,  940,  990,  1040, 1090, 1140, 1190, 1240,
                                 1290, 1340, 1390, 1440, 1490, 1540, 1590, 1640, 1690};
constexpr int kMaxGrade = 45;

struct Unlock {
    int grade;
    std::vector<std::pair<int, int>> scenes;  // (mode, scene index)
};
const std::vector<Unlock>& unlockTable() {
    static const std::vector<Unlock> table = {
        {3, {{0, 1}}},  {5, {{0, 2}}},          {7, {{0, 3}}},          {9, {{0, 4}, {1, 0}}},
        {12, {{1, 1}}}, {13, {{1, 2}, {2, 0}}}, {14, {{1, 3}}},         {16, {{1, 4}}},
        {17, {{2, 1}}}, {20, {{2, 2}}},         {22, {{2, 3}, {3, 0}}}, {25, {{2, 4}}},
        {30, {{3, 1}}}, {34, {{3, 2}}},         {37, {{3, 3}}},         {40, {{3, 4}}},
    };
    return table;
}
}  // namespace

int CommonTool::gradeThreshold(int grade) {
    if (grade < 0) return kThresholds[0];
    if (grade >= kMaxGrade) return kThresholds[kMaxGrade - 1];
    return kThresholds[grade];
}

// Grade 0 gathers its first 10 stars from 0; grade g from T[g - 1] towards T[g]. Grades 44
// and 45 share the last step, T[43] = 1640 to T[44] = 1690: at 45 there is no next grade,
// so once the stars pass 1690 the step stays full (its size over its size) and no further
// grade reward is paid (the screens pay one only when a step fills, see WinLayer). A store
// whose stars lie below the grade's base (edited by hand) shows an empty step, not a
// negative count.
CommonTool::GradeStep CommonTool::gradeStep(int stars, int grade) {
    const int g = std::clamp(grade, 0, kMaxGrade - 1);
    GradeStep step;
    const int base = g == 0 ? 0 : kThresholds[g - 1];
    step.size = g == 0 ? 10 : kThresholds[g] - kThresholds[g - 1];
    step.top = g == kMaxGrade - 1;
    step.done = std::max(0, stars - base);
    if (step.top) step.done = std::min(step.done, step.size);
    return step;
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
    int total = state::Star_Number.add(stars);
    // A stored grade outside 0..45 (a broken store) is read as the nearest valid one.
    int g = std::clamp(state::User_Grade.get(), 0, kMaxGrade);
    if (g >= kMaxGrade || total < kThresholds[g]) return false;
    g += 1;
    state::User_Grade.set(g);
    if (goals_) goals_->gradeRose(g);
    for (const Unlock& u : unlockTable()) {
        if (u.grade != g) continue;
        for (auto [mode, scene] : u.scenes) state::sceneLocked(mode, scene).set(false);
        if (goals_) goals_->scenesUnlocked(u.scenes);
    }
    return true;
}
