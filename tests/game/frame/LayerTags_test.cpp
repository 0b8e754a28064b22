// The tags of the two host screens are the numbers the layers are known by (a pop-up opened
// under one tag is closed under it by every other screen): each is pinned here, so a
// renumbering shows up, and the back key's lists must reach every closable layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "Classes/block/frame/LayerTags.h"

namespace {

template <size_t N>
bool contains(const int (&list)[N], int tag) {
    return std::find(std::begin(list), std::end(list), tag) != std::end(list);
}

TEST(LayerTags, EachHomeLayerKeepsItsNumberAndTheBackKeyReachesEveryOneButTheModes) {
    const struct {
        int tag;
        int number;
    } home[] = {
        {LAYER_DIFFICULTY, 0}, {LAYER_SCENES, 1},        {LAYER_GRADE, 2},      {LAYER_DAILY, 4},
        {LAYER_UNLOCK, 5},     {LAYER_LEVELS, 6},        {LAYER_MORE_GAMES, 7}, {LAYER_FB_LOGIN, 8},
        {LAYER_FB_SHARE, 9},   {LAYER_ACHIEVEMENTS, 10}, {LAYER_DRAW, 11},      {LAYER_SETTINGS, 12},
    };
    std::set<int> seen;
    for (const auto& l : home) {
        EXPECT_EQ(l.tag, l.number);
        EXPECT_TRUE(seen.insert(l.tag).second) << l.tag << " used twice";
        EXPECT_EQ(contains(kHomeBackKeyLayers, l.tag), l.tag != LAYER_DIFFICULTY) << l.tag;
    }
    EXPECT_EQ(std::size(kHomeBackKeyLayers), std::size(home) - 1);
}

TEST(LayerTags, EachGameLayerKeepsItsNumberAndTheBackKeyLeavesTheCompletionPopupsAlone) {
    const struct {
        int tag;
        int number;
        bool backKey;
    } game[] = {
        {gametag::kFacebookLogin, 0, true}, {gametag::kFacebookShare, 1, true},
        {gametag::kWin, 2, false},          {gametag::kSceneComplete, 3, false},
        {gametag::kMoreGames, 4, true},     {gametag::kSettings, 5, true},
        {gametag::kVideoCoins, 6, true},    {gametag::kTasks, 7, true},
        {gametag::kBoard, 9888, false},
    };
    std::set<int> seen;
    for (const auto& l : game) {
        EXPECT_EQ(l.tag, l.number);
        EXPECT_TRUE(seen.insert(l.tag).second) << l.tag << " used twice";
        EXPECT_EQ(contains(gametag::kBackKeyPopups, l.tag), l.backKey) << l.tag;
    }
    for (int t : gametag::kMenuPopups) EXPECT_TRUE(contains(gametag::kBackKeyPopups, t)) << t;
}

}  // namespace
