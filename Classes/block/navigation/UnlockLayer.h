// The unlock pop-up (home screen tag 5): opens a locked mode (its first scene) for 1000
// coins or a further scene for 500, and shows the task teaser row. Too few coins: the
// button only sounds. A scene unlock posts notify::kRefreshScenes so the open scene selection
// updates its badge.
#pragma once

#include "Classes/block/economy/Tables.h"
#include "Classes/block/frame/BaseLayer.h"
#include "Classes/block/puzzle/rules/Difficulty.h"

namespace qv {
class Node;
class Ref;
namespace ui {
class Widget;
}
}  // namespace qv

class UnlockLayer : public BaseLayer {
public:
    static UnlockLayer* createByDifficulty(Difficulty mode, int sceneIndex);
    bool initByDifficulty(Difficulty mode, int sceneIndex);
    void initUi();
    void refreshTask();
    void getNotification(qv::Ref* sender);
    void close() override;
    void onExit() override;

    // The price of unlocking scene s: 1000 for a mode's first scene, 500 for the others.
    static int priceOf(int sceneIndex) { return economy::priceOf(economy::purchaseOf(sceneIndex)); }

    // The teaser row shown (null when no goal qualifies); the victory screen's rule.
    [[nodiscard]] qv::Node* teaserRow() const { return teaserRow_; }

    [[nodiscard]] Difficulty mode() const { return mode_; }
    [[nodiscard]] int sceneIndex() const { return sceneIndex_; }
    [[nodiscard]] qv::ui::Widget* panel() const { return panel_; }

private:
    void unlock(economy::Purchase what);

    Difficulty mode_ = Easy;
    int sceneIndex_ = 0;
    qv::ui::Widget* panel_ = nullptr;  // "Panel_4"
    qv::Node* teaserRow_ = nullptr;    // in "dershikexingxing_0"
};
