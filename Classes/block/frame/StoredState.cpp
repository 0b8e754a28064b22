/*
 * Turns named keys into typed reads and writes of the key-value store. An integer passes through
 * checked() on its way out, which clamps it to the key's range, while booleans go straight
 * through. The key objects hold only a name, a default and limits, never the value, so any two
 * objects with the same name see the same state. Fixed keys are constants; keys that depend on a
 * mode, scene or goal are built on request.
 */
#include "Classes/block/frame/StoredState.h"

#include <climits>
#include <set>

#include "Classes/block/economy/Days.h"
#include "engine/base/Log.h"
#include "engine/base/StringFormat.h"
#include "engine/storage/KeyValueStore.h"

namespace state {

namespace {
qv::KeyValueStore& store() {
    return qv::KeyValueStore::getInstance();
}

}  // namespace

// The lookup uses name_ because the parameter has already been moved from. The constants below run
// this during static initialisation, so rangeOf() must not rely on data that another source file
// initialises dynamically.
IntKey::IntKey(std::string name, int def) : name_(std::move(name)), def_(def), lo_(INT_MIN), hi_(INT_MAX) {
    if (const economy::Range* r = economy::rangeOf(name_)) {
        lo_ = r->lo;
        hi_ = r->hi;
    }
}

// One line per key and process: a counter read every frame must not flood the log.
int IntKey::checked(int stored, int lo, int hi) const {
    if (stored >= lo && stored <= hi) return stored;
    const int clamped = stored < lo ? lo : hi;
    // Shared by all keys and by both get() and getIn(), so a key reported for one range stays
    // quiet for the other. The stored value itself is left as it was.
    static std::set<std::string> reported;
    if (reported.insert(name_).second)
        qv::logWarning(qv::format("stored \"%s\" = %d lies outside %d..%d; read as %d", name_.c_str(), stored,
                                  lo, hi, clamped));
    return clamped;
}

int IntKey::get() const {
    return checked(store().getIntegerForKey(name_.c_str(), def_), lo_, hi_);
}
int IntKey::get(int otherDefault) const {
    return checked(store().getIntegerForKey(name_.c_str(), otherDefault), lo_, hi_);
}
// Clamped twice, first to the key's own range and then to lo..hi.
int IntKey::getIn(int lo, int hi) const {
    return checked(get(), lo, hi);
}
// Writes the value as given; only add() applies the range before writing.
void IntKey::set(int v) const {
    store().setIntegerForKey(name_.c_str(), v);
}
// saturatingAdd() comes first so that the sum cannot wrap before it is compared with the range. As
// get() already clamps, adding to an out-of-range value also brings the stored one back into
// range.
int IntKey::add(int delta) const {
    int v = economy::saturatingAdd(get(), delta);
    v = v < lo_ ? lo_ : v > hi_ ? hi_ : v;
    set(v);
    return v;
}

bool BoolKey::get() const {
    return store().getBoolForKey(name_.c_str(), def_);
}
void BoolKey::set(bool v) const {
    store().setBoolForKey(name_.c_str(), v);
}

const IntKey Language{"Language", 1};
const BoolKey firstTime{"firstTime", true};
const IntKey firstDay{"firstDay", 0};
const IntKey NewUser{"NewUser", 1};

const BoolKey soundOn{"soundOn", true};
const BoolKey musicOn{"musicOn", true};

const IntKey Coin{"Coin", 0};
const IntKey PROP_COLOR{"PROP_COLOR", 0};
const IntKey Star_Number{"Star_Number", 0};
const IntKey User_Grade{"User_Grade", 0};
const IntKey lastHard{"lastHard", -1};
const IntKey lastScene{"lastScene", -1};
// Mode 2, scene 3 gives "2_scene3".
IntKey sceneProgress(int mode, int scene) {
    return {qv::format("%d_scene%d", mode, scene), 0};
}
BoolKey sceneLocked(int mode, int scene) {
    return {qv::format("Unlock%d_%d", mode, scene), true};
}
BoolKey sceneMedal(int mode, int scene) {
    return {qv::format("Gold%d_%d", mode, scene), false};
}

const IntKey LastDailyDay{"LastDailyDay", 0};
const IntKey LastDrawDay{"LastDrawDay", 0};
const IntKey ShareCoinReady{"ShareCoinReady", 0};
const IntKey LastHitsVideoDay{"LastHitsVideoDay", 0};
const IntKey hitsVideoTimes{"hitsVideoTimes", 0};
const IntKey LastCoinVideoDay{"LastCoinVideoDay", 0};
const IntKey coinVideoTimes{"coinVideoTimes", 0};
const IntKey LastLoginDay{"LastLoginDay", 0};
// The stored key is "LastLoginDayRecorded", not the object's name.
const BoolKey LoginDayRecorded{"LastLoginDayRecorded", false};
const BoolKey FacebookFirstLogin{"FacebookFirstLogin", true};

const IntKey Spin_Times{"Spin_Times", 0};
const IntKey Sale_Times{"Sale_Times", 3600};
const IntKey Ad_Times{"Ad_Times", 0};
const IntKey Rate_Times{"Rate_Times", 0};

IntKey taskProgress(const std::string& n) {
    return {n, 0};
}
BoolKey taskFinished(const std::string& n) {
    return {n, false};
}
IntKey achievementProgress(const std::string& n) {
    return {n, 0};
}
IntKey achievementDegree(const std::string& n) {
    return {n + "_DEGREE", 0};
}

const BoolKey firstShouYe{"firstShouYe", true};
const BoolKey firstqiandao{"firstqiandao", true};
const BoolKey firstqianchenggongdao{"firstqianchenggongdao", true};
BoolKey changjingTouchGuard(int mode) {
    return {qv::format("changjing_yemian_touch_%d", mode), true};
}
BoolKey guanqiaTouchGuard(int scene) {
    return {qv::format("guanqia_yemian_touch_%d", scene), true};
}
BoolKey guanqiaPageGuard(int mode) {
    return {qv::format("guanqia_yemian_%d", mode), true};
}

const IntKey watchTimes{"watchTimes", 0};

}  // namespace state
