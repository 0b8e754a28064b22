// New players see no advertising: each ad call reaches Java only when the stored star
// count is above its bound (5, or 4 for the interstitial preload).
#include <functional>

#include "tests/game/sdk/SdkFixture.h"

namespace sdktest {
namespace {

// Pairs SDKUtil calls with the exact text the recording backend should hold, and runs them at star
// counts around the bounds. The first test checks which calls get through; the second checks what
// the native ad query returns on either side of its bound. Both set state::Star_Number before
// calling, since the gate depends on it.
struct GatedCall {
    const char* what;
    std::function<void()> call;
    const char* javaCall;
    int bound;  // reaches Java when stars > bound; -1: never gated
};

const std::vector<GatedCall>& gatedCalls() {
    // The bound can depend on the placement, not just the method: addNativeEvent(2) needs more
    // than 5 stars, while addNativeEvent(5) always goes through. A new ad call needs a row here to
    // be covered.
    static const std::vector<GatedCall> table = {
        {"interstitial", [] { SDKUtil::addInterstitialEvent(2); }, "showInters(2)", 5},
        {"interstitial preload", [] { SDKUtil::loadInterstitial(2); }, "loadInters(2)", 4},
        {"banner", [] { SDKUtil::addBannerEvent(0); }, "showBanner(0)", 5},
        {"banner hidden", [] { SDKUtil::hideBanner(0); }, "hideBanner(0)", 5},
        {"native ad", [] { SDKUtil::addNativeEvent(2); }, "showNative(2)", 5},
        {"native ad hidden", [] { SDKUtil::hideNative(8); }, "hideNative(8)", 5},
        {"native ad query", [] { SDKUtil::hasNative(2); }, "hasNative(2)", 5},
        {"native ad query of the home back key", [] { SDKUtil::hasNative(5); }, "hasNative(5)", 5},
        {"home back key native ad", [] { SDKUtil::addNativeEvent(5); }, "showNative(5)", -1},
        {"home back key native ad hidden", [] { SDKUtil::hideNative(5); }, "hideNative(5)", -1},
        {"video", [] { SDKUtil::addVideoEvent(0); }, "showVideo(0)", -1},
        {"video preload", [] { SDKUtil::loadVideo(0); }, "loadVideo(0)", -1},
        {"native preload", [] { SDKUtil::loadNative(6); }, "loadNative(6)", -1},
    };
    return table;
}

using SDKUtilGateTest = RecordedSdkTest;

TEST_F(SDKUtilGateTest, AdsReachJavaOnlyAboveTheirStarBound) {
    // At 4 stars both bounds still block, at 5 only the interstitial preload passes its bound, and
    // at 6 every row gets through.
    for (int stars : {0, 4, 5, 6}) {
        state::Star_Number.set(stars);
        for (const GatedCall& g : gatedCalls()) {
            g.call();
            // Strictly greater: 5 stars do not pass a bound of 5, and 0 stars pass -1.
            const bool expected = stars > g.bound;
            // Compares the whole list, so an extra or doubled call fails too.
            EXPECT_EQ(take(), expected ? std::vector<std::string>{g.javaCall} : std::vector<std::string>{})
                << g.what << " with " << stars << " stars";
        }
    }
}

TEST_F(SDKUtilGateTest, TheNativeAdQueryAnswersFalseWhileGatedAndJavasAnswerAfter) {
    // Java says yes from the start, so each false up to 5 stars must come from the gate.
    answers.hasNative = true;
    state::Star_Number.set(0);
    EXPECT_FALSE(SDKUtil::hasNative(5));  // placement 5 is shown ungated, but its query is gated
    state::Star_Number.set(5);
    EXPECT_FALSE(SDKUtil::hasNative(2));
    state::Star_Number.set(6);
    EXPECT_TRUE(SDKUtil::hasNative(2));
    // Still at 6 stars, so this false is Java's own answer passed on.
    answers.hasNative = false;
    EXPECT_FALSE(SDKUtil::hasNative(2));
}

}  // namespace
}  // namespace sdktest
