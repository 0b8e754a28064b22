// Where every layer of the two host screens goes: z-orders and tags in one place, so a
// screen never guesses another screen's numbers. The home screen adds its layers under
// their `Layer_Type`; the game screen has its own small set of tags.
#pragma once

namespace zorder {
inline constexpr int kFrame = 20;           // the screen frame layout under both screens
inline constexpr int kSelection = 100;      // mode, scene and level selection, unlock pop-up
inline constexpr int kFreeHint = 200;       // the game screen's video hint button
inline constexpr int kBoard = 1000;         // the board of the current level
inline constexpr int kMenuPopup = 2000;     // pop-ups opened from the game screen's menu
inline constexpr int kResetButton = 2000;   // the game screen's reset button
inline constexpr int kGameLayout = 3000;    // the game screen's controls
inline constexpr int kTouchBlocker = 9999;  // swallows touches during completion and skip
inline constexpr int kPopup = 10000;        // every other pop-up, on either screen
inline constexpr int kReward = 20000;       // reward pop-ups and flying coins, over every pop-up
inline constexpr int kTransition = 100000;  // the picture that uncovers a new screen

// Inside a pop-up or a selection layer.
inline constexpr int kPopupLayout = 100;      // the layout, over the pop-up's dimming
inline constexpr int kTextOverPicture = 100;  // a label that replaces a picture of the layout
inline constexpr int kTasksTab = 200;         // the mode selection's daily-tasks tab
inline constexpr int kTaskList = 1000;        // the task screen's list, and its own reward pop-up
inline constexpr int kFlyCoinLayout = 3000;   // the flying coins' layout
inline constexpr int kVideoOverlay =
    100;  // the video's loading overlay over the running scene, and its spinner
inline constexpr int kLevelList = kSelection + 1;  // the level selection's list, over its layout
inline constexpr int kJustAbove = 1;         // added to a layout node's z-order: a label drawn right over it
inline constexpr int kUnderLabel = -1;       // a title's shadow, under the label's letters
inline constexpr int kTaskIcon = 20;         // a task row's icon in its holder
inline constexpr int kRewardBurst = 0;       // the reward pop-up's burst, under ...
inline constexpr int kRewardBox = 1;         // ... its box of coin picture and amount
inline constexpr int kDrawPrizeButton = 10;  // the lucky draw's prize button, when the layout
                                             // has no collect button to stand in for
inline constexpr int kGradeBar = 0;          // the victory screen's grade bar, under ...
inline constexpr int kOverGradeBar = 100;    // ... the labels and star of its grade area

// Inside the board: the cells over their shadows, the tray over both.
inline constexpr int kCellShadow = 1;
inline constexpr int kCell = 2;
inline constexpr int kTrayBackground = 1;
inline constexpr int kTray = 10;
// Inside a cell: the hint overlay under the colour.
inline constexpr int kCellOverlay = 0;
inline constexpr int kCellColour = 10;
// Inside the board's tray: the empty places under the pieces, a dragged piece over the rest.
inline constexpr int kTrayPlace = 2;
inline constexpr int kPieceAtRest = 10;
inline constexpr int kPieceDragged = 100;
// Inside a piece: its drop shadows under its cells.
inline constexpr int kDragShadow = 0;
inline constexpr int kPieceCell = 100;
}  // namespace zorder

// Children of the board's tray: piece `colour` under kPieceBase + colour, and in the dragged
// piece its n-th drop shadow under kShadowBase + n.
namespace boardtag {
inline constexpr int kPieceBase = 500;
inline constexpr int kShadowBase = 18000;
}  // namespace boardtag

// The layers of the home screen; each value is also the tag it is added under.
enum Layer_Type {
    LAYER_DIFFICULTY = 0,     // mode selection
    LAYER_SCENES = 1,         // scene selection of one mode
    LAYER_GRADE = 2,          // grade pop-up
    LAYER_DAILY = 4,          // daily check-in
    LAYER_UNLOCK = 5,         // unlock pop-up
    LAYER_LEVELS = 6,         // level selection of one scene
    LAYER_MORE_GAMES = 7,     // more games
    LAYER_FB_LOGIN = 8,       // Facebook login
    LAYER_FB_SHARE = 9,       // Facebook share
    LAYER_ACHIEVEMENTS = 10,  // task screen on its achievements tab
    LAYER_DRAW = 11,          // lucky draw
    LAYER_SETTINGS = 12,      // settings
};

// The layers the home screen's back key may close. It removes the one drawn on top (no
// closing animation): a pop-up (z-order kPopup) before the selection it was opened from,
// the unlock pop-up before the selection beneath it, which it was added after. The mode
// selection is not among them.
inline constexpr int kHomeBackKeyLayers[] = {
    LAYER_SCENES,   LAYER_GRADE,    LAYER_DAILY,        LAYER_UNLOCK, LAYER_LEVELS,  LAYER_MORE_GAMES,
    LAYER_FB_LOGIN, LAYER_FB_SHARE, LAYER_ACHIEVEMENTS, LAYER_DRAW,   LAYER_SETTINGS};

// Children of the game screen, by tag.
namespace gametag {
inline constexpr int kFacebookLogin = 0;  // menu pop-ups (z-order kMenuPopup) ...
inline constexpr int kFacebookShare = 1;
inline constexpr int kMoreGames = 4;
inline constexpr int kSettings = 5;
inline constexpr int kVideoCoins = 6;
inline constexpr int kWin = 2;  // ... and the pop-ups at kPopup
inline constexpr int kSceneComplete = 3;
inline constexpr int kTasks = 7;
inline constexpr int kBoard = 9888;

// Closing the menu closes its pop-ups, with their animations, in this order.
inline constexpr int kMenuPopups[] = {kFacebookLogin, kMoreGames, kSettings, kVideoCoins, kFacebookShare};
// The back key removes the one of these drawn on top, at once: the task screen (kPopup)
// before a menu pop-up beneath it. The victory, scene-completion and rating pop-ups are not
// among them: with one of those open, the back key leaves the level.
inline constexpr int kBackKeyPopups[] = {kFacebookLogin, kFacebookShare, kMoreGames,
                                         kSettings,      kVideoCoins,    kTasks};
}  // namespace gametag

// Names of the notifications screens send one another.
namespace notify {
inline constexpr const char* kCoinReward = "_coin_reward";     // the reward pop-up credited coins
inline constexpr const char* kColourReward = "_color_reward";  // ... or a colour prop
inline constexpr const char* kRedPoint = "redpoint";           // a task or achievement may be collected
inline constexpr const char* kRefreshTasks = "reflashTask";    // a task row was collected
inline constexpr const char* kRefreshScenes = "reflashScene";  // a scene was unlocked with coins
}  // namespace notify
