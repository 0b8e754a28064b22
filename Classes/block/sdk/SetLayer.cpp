/*
 * Builds the settings pop-up on the shared frame and ties its three buttons to the stored
 * switches, the audio engine and the Facebook session. Each switch flips its stored value first,
 * then makes the picture and the audio follow it. The native ad is requested when the opening
 * animation ends and hidden both on closing and on leaving the stage.
 */
#include "Classes/block/sdk/SetLayer.h"

#include "Classes/block/frame/PopupConventions.h"
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/sdk/FacebookMgr.h"
#include "Classes/block/sdk/SDKUtil.h"
#include "Classes/block/sdk/SocialFrame.h"
#include "engine/audio/AudioEngine.h"
#include "engine/ui/Button.h"

using qv::ui::Button;

namespace {
constexpr const char* kMusicOn = "setMusic.png";
constexpr const char* kMusicOff = "setNoMusic.png";
constexpr const char* kSoundOn = "setSound.png";
constexpr const char* kSoundOff = "setNoSound.png";
constexpr const char* kLoggedOut = "facebookLogout.png";
}  // namespace

SetLayer* SetLayer::create() {
    return qv::createAndInit<SetLayer>();
}

bool SetLayer::init() {
    return SocialPopup::init() && initUi();
}

bool SetLayer::initUi() {
    if (!openFrame(kLayout, 60, [] { SDKUtil::addNativeEvent(NATIVE_SETTINGS); })) return false;
    qv::ui::Widget* panel = panel_;
    // Without the panel the pop-up still counts as opened, but has no switches.
    if (!panel) return true;

    musicButton_ = qv::ui::seekByName<Button>(panel, "Button_8_0_0");
    soundButton_ = qv::ui::seekByName<Button>(panel, "Button_8_0");
    facebookButton_ = qv::ui::seekByName<Button>(panel, "Button_8");
    // Only the off and logged-out pictures are set here, so the layout itself must carry the
    // opposite ones.
    if (!state::musicOn.get()) social::setButtonImage(musicButton_, kMusicOff);
    if (!state::soundOn.get()) social::setButtonImage(soundButton_, kSoundOff);
    if (!FacebookMgr::GetInstance()->IsLogin()) social::setButtonImage(facebookButton_, kLoggedOut);
    if (musicButton_) musicButton_->addTouchEventListener(buttonHandler([this] { switchMusic(); }));
    if (soundButton_) soundButton_->addTouchEventListener(buttonHandler([this] { switchSound(); }));
    if (facebookButton_) facebookButton_->addTouchEventListener(buttonHandler([this] { facebookLogout(); }));
    return true;
}

void SetLayer::switchMusic() {
    const bool on = !state::musicOn.get();
    state::musicOn.set(on);
    social::setButtonImage(musicButton_, on ? kMusicOn : kMusicOff);
    // Pausing keeps the track's position, so switching back on continues it.
    if (on)
        qv::AudioEngine::getInstance().resumeBackgroundMusic();
    else
        qv::AudioEngine::getInstance().pauseBackgroundMusic();
}

void SetLayer::switchSound() {
    const bool on = !state::soundOn.get();
    state::soundOn.set(on);
    social::setButtonImage(soundButton_, on ? kSoundOn : kSoundOff);
    if (!on) qv::AudioEngine::getInstance().stopAllEffects();
}

void SetLayer::facebookLogout() {
    // While logged out a tap does nothing.
    if (!FacebookMgr::GetInstance()->IsLogin()) return;
    SDKUtil::faceBookLogout();
    social::setButtonImage(facebookButton_, kLoggedOut);
}

void SetLayer::close() {
    // A repeated call during the closing animation must not start it again.
    if (isClosing()) return;
    SDKUtil::hideNative(NATIVE_SETTINGS);
    SocialPopup::close();
}

void SetLayer::onExit() {
    SocialPopup::onExit();
    // Covers a removal that bypassed close(); after a normal close the ad is simply hidden a
    // second time.
    SDKUtil::hideNative(NATIVE_SETTINGS);
}
