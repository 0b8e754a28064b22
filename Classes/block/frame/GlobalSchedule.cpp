/*
 * Runs four play-time counters on one repeating scheduler callback, and saves them on every tick
 * so they carry on after a restart. One instance at most is current, held in m_pSchedule: start
 * creates it, stop detaches and releases it. While it runs its fields are the working copy and the
 * store follows them; without it the static getters and resets use the store directly. Code that
 * changes a counter must therefore update both.
 */
#include "Classes/block/frame/GlobalSchedule.h"

#include "Classes/block/economy/Days.h"
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/sdk/SDKUtil.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

GlobalSchedule* GlobalSchedule::m_pSchedule = nullptr;

namespace {
const char* kTickKey = "globalUpdate";
// A failed assertion is reported in the log; the program goes on.
void reportAssertion(const char* message) {
    qv::logError(std::string("Assert failed: ") + message);
}
}  // namespace

GlobalSchedule::GlobalSchedule(float interval, float delay) {
    saleSeconds_ = 3600;
    qv::logInfo("GlobalSchedule()");
    if (m_pSchedule) reportAssertion("已定义，不能重复定义");
    initData();
    // The target and kTickKey together identify this callback, and stop passes the same pair to
    // remove it.
    qv::Director::getInstance()->getScheduler()->schedule([this](float dt) { globalUpdate(dt); }, this,
                                                          interval, qv::Scheduler::REPEAT_FOREVER, delay,
                                                          false, kTickKey);
    m_pSchedule = this;
}

GlobalSchedule::~GlobalSchedule() {
    qv::logInfo("~GlobalSchedule()");
}

void GlobalSchedule::initData() {
    // Counting resumes from the saved values, not from zero.
    drawSeconds_ = state::Spin_Times.get();
    saleSeconds_ = state::Sale_Times.get();
    adSeconds_ = state::Ad_Times.get();
    rateSeconds_ = state::Rate_Times.get();
}

void GlobalSchedule::globalUpdate(float) {
    // Saturating: a counter at the end of its range stays there instead of wrapping.
    drawSeconds_ = economy::kAnyCount.clamp(economy::saturatingAdd(drawSeconds_, 1));
    saleSeconds_ = economy::kAnyCount.clamp(economy::saturatingAdd(saleSeconds_, 1));
    adSeconds_ = economy::kAnyCount.clamp(economy::saturatingAdd(adSeconds_, 1));
    rateSeconds_ = economy::kAnyCount.clamp(economy::saturatingAdd(rateSeconds_, 1));
    state::Spin_Times.set(drawSeconds_);
    state::Sale_Times.set(saleSeconds_);
    state::Ad_Times.set(adSeconds_);
    state::Rate_Times.set(rateSeconds_);
    // Equality makes the load happen on the tick from 179 to 180 and not on later ones, until
    // resetAdTimes starts the count again.
    if (adSeconds_ == 180) SDKUtil::loadInterstitial(2);
}

void GlobalSchedule::start(float interval, float delay) {
    // Two instances must never tick together: a second start reports the assertion and
    // keeps the running one.
    if (m_pSchedule) {
        qv::logInfo("GlobalSchedule()");
        reportAssertion("已定义，不能重复定义");
        return;
    }
    new GlobalSchedule(interval, delay);  // the scheduler retains it; the +1 of new is m_pSchedule's
}

void GlobalSchedule::stop() {
    qv::logInfo("GlobalSchedule().stop()");
    if (!m_pSchedule) {
        reportAssertion("未定义");
        return;
    }
    GlobalSchedule* s = m_pSchedule;
    m_pSchedule = nullptr;
    // The release has to come after this, because the scheduler still needs s to find the
    // callback. With no director left there is no scheduler to leave.
    if (qv::Director* d = qv::Director::peekInstance()) d->getScheduler()->unschedule(kTickKey, s);
    s->release();
}

void GlobalSchedule::pause() {
    qv::logInfo("GlobalSchedule().pause()");
    if (!m_pSchedule) return reportAssertion("未定义");
    // Only the ticking stops; the counters keep their values and the getters still answer.
    qv::Director::getInstance()->getScheduler()->pauseTarget(m_pSchedule);
}

void GlobalSchedule::resume() {
    qv::logInfo("GlobalSchedule().resume()");
    if (!m_pSchedule) return reportAssertion(" 未定义");
    qv::Director::getInstance()->getScheduler()->resumeTarget(m_pSchedule);
}

int GlobalSchedule::getPlayTimes() {
    return m_pSchedule ? m_pSchedule->drawSeconds_ : state::Spin_Times.get();
}
int GlobalSchedule::getSaleTimes() {
    return m_pSchedule ? m_pSchedule->saleSeconds_ : state::Sale_Times.get();
}
int GlobalSchedule::getAdTimes() {
    return m_pSchedule ? m_pSchedule->adSeconds_ : state::Ad_Times.get();
}
int GlobalSchedule::getRateTimes() {
    return m_pSchedule ? m_pSchedule->rateSeconds_ : state::Rate_Times.get();
}

void GlobalSchedule::reset() {
    state::Spin_Times.set(0);
    // If only the store were cleared, the next tick would write the old count back over the 0. The
    // other resets follow the same pattern.
    if (m_pSchedule) m_pSchedule->drawSeconds_ = state::Spin_Times.get();
}
void GlobalSchedule::resetSaleTimes() {
    state::Sale_Times.set(0);
    if (m_pSchedule) m_pSchedule->saleSeconds_ = state::Sale_Times.get();
}
void GlobalSchedule::resetAdTimes() {
    state::Ad_Times.set(0);
    if (m_pSchedule) m_pSchedule->adSeconds_ = state::Ad_Times.get();
}
void GlobalSchedule::resetRateTimes() {
    state::Rate_Times.set(0);
    if (m_pSchedule) m_pSchedule->rateSeconds_ = state::Rate_Times.get();
}

void GlobalSchedule::addPlayTimes(int seconds) {
    // A count of 1150 plus 120 gives 1270. A negative amount can take it down to 0 but no lower,
    // and a huge one stops at INT_MAX.
    int v = economy::kAnyCount.clamp(economy::saturatingAdd(getPlayTimes(), seconds));
    state::Spin_Times.set(v);
    if (m_pSchedule) m_pSchedule->drawSeconds_ = v;
}
