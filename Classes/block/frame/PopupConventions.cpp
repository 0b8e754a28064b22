/*
 * Places layouts on the screen and builds the touch handlers that buttons carry. Both kinds of
 * handler sound through playEffectIfSoundOn(), which reads the stored setting on each press, so a
 * changed setting takes effect at the next touch. Nothing is kept between calls except what a
 * handler captured when it was made.
 */
#include "Classes/block/frame/PopupConventions.h"

#include <cmath>

#include "Classes/block/frame/StoredState.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/StringFormat.h"
#include "engine/scene/Director.h"
#include "engine/ui/TextBMFont.h"

using qv::ui::Widget;

void fitLayoutToScreen(qv::Node* root) {
    if (!root) return;
    qv::Size v = qv::Director::getInstance()->getVisibleSize();
    root->setPosition((v.width - 800) / 2, (v.height - 1280) / 2);
    float aspect = v.width / v.height;
    // On relatively wider screens w comes to 0.625 of the visible height: 960 × 1280 has aspect
    // 0.75, so the scale is 0.833, w is 800 and the x offset is 0.
    if (aspect > 0.625f) {
        float s = 0.625f / aspect;
        root->setScale(s);
        float w = s * v.width;
        root->setPosition(std::fabs(w - 800) / 2, 0);
    }
}

void playEffectIfSoundOn(const std::string& sound) {
    if (state::soundOn.get()) qv::AudioEngine::getInstance().playEffect(sound, false, 1.0f, 0.0f, 1.0f);
}

Widget::ccWidgetTouchCallback buttonHandler(std::function<void()> action, std::string sound,
                                            std::function<void()> onPress) {
    return [action = std::move(action), sound = std::move(sound), onPress = std::move(onPress)](
               qv::Ref*, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::BEGAN) {
            playEffectIfSoundOn(sound);
            if (onPress) onPress();
        } else if (type == Widget::TouchEventType::ENDED && action) {
            action();
        }
    };
}

// The flag is asked again at each touch event, so a press begun before the pop-up starts closing
// and released while it closes does not act. An empty closingFlag counts as not closing.
Widget::ccWidgetTouchCallback guardedButtonHandler(std::function<bool()> closingFlag, GuardStyle style,
                                                   std::function<void()> action, std::string sound) {
    return [closingFlag = std::move(closingFlag), style, action = std::move(action),
            sound = std::move(sound)](qv::Ref*, Widget::TouchEventType type) {
        bool closing = closingFlag && closingFlag();
        if (type == Widget::TouchEventType::BEGAN) {
            if (!(closing && style == GuardStyle::Silent)) playEffectIfSoundOn(sound);
        } else if (type == Widget::TouchEventType::ENDED) {
            if (!closing && action) action();
        }
    };
}

// The plate is 220 wide with its coin on the left; the count is centred 22 right of the
// plate's centre, so 132 design units keep it clear of the coin and inside the plate.
void showCoinCount(qv::ui::TextBMFont* label, long long coins) {
    constexpr float kWidest = 132;
    if (!label) return;
    const std::string text = qv::format("%lld", coins);
    if (text == label->getString()) return;  // the screens show the count every frame
    label->setString(text);
    const float width = label->getContentSize().width;
    // Set on both paths, so a label shrunk for a long count returns to full size for a short one;
    // a text 176 wide gets 0.75.
    label->setScale(width > kWidest ? kWidest / width : 1.0f);
}
