/*
 * Drives the running game through its own screens: taps, drags and the back key go in through
 * GameHarness, and results are read back from the labels and pop-ups on show. playScene is the
 * main path: openScene reaches the level list, startLevel enters a level, solveLevel fills the
 * board and finishLevel works through the pop-ups and reports where the run now stands. Waiting
 * goes through step, which looks for reward layers after each frame, so the ledger is built from
 * what the screens paid out. The problem lists at the end hold that ledger against the stored
 * state and the analytics file. Failures come back as false or Failed, with the first reason kept
 * in failure_.
 */
#include "tests/e2e/Player.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "Classes/block/frame/CommonTool.h"
#include "Classes/block/frame/LayerTags.h"
#include "Classes/block/frame/StoredState.h"
#include "Classes/block/goals/DailyLayer.h"
#include "Classes/block/goals/FlyCoinLayer.h"
#include "Classes/block/goals/GetGoldLayer.h"
#include "Classes/block/goals/GetRewardLayers.h"
#include "Classes/block/goals/Task.h"
#include "Classes/block/goals/TaskLayer.h"
#include "Classes/block/navigation/DifficultyLayer.h"
#include "Classes/block/navigation/DifficultyLevel.h"
#include "Classes/block/navigation/LevelLayer.h"
#include "Classes/block/navigation/OutScene.h"
#include "Classes/block/navigation/WinLayer.h"
#include "Classes/block/puzzle/GameScene.h"
#include "Classes/block/puzzle/rules/HexGrid.h"
#include "Classes/block/sdk/RateLayer.h"
#include "Classes/block/sdk/SDKInterface.h"
#include "desktop/SimulatedSdk.h"
#include "engine/base/StringFormat.h"
#include "engine/events/EventKeyboard.h"
#include "engine/platform/Calendar.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/UIHelper.h"
#include "tests/game/puzzle/BoardFixture.h"
#include "tools/levelkit/LevelSource.h"
#include "tools/levelkit/Solver.h"

namespace e2e {

namespace {

// Indexed by int(Difficulty), so the order has to follow the mode numbers 0 to 3. The names go
// into messages and nothing else.
const char* const kModeNames[] = {"Easy", "Normal", "Hard", "VeryHard"};

// Shown: the node and every ancestor visible.
bool shown(const qv::Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    // A null node ends up here too and counts as shown, so callers test the pointer before asking.
    return true;
}

// Reads a leading integer and ignores what follows: "12/50" gives 12 and "x5" gives -1. Callers
// take a negative result as "no number here".
int numberOf(const std::string& text) {
    int v = -1;
    if (std::sscanf(text.c_str(), "%d", &v) != 1) return -1;
    return v;
}

// Searches depth first, the node itself before its children, and passes over labels whose text
// does not start with a number. The node must not be null.
qv::ui::TextBMFont* firstNumberLabel(qv::Node* n) {
    if (auto* t = dynamic_cast<qv::ui::TextBMFont*>(n); t && numberOf(t->getString()) >= 0) return t;
    for (qv::Node* c : n->getChildren())
        if (auto* t = firstNumberLabel(c)) return t;
    return nullptr;
}

qv::Vec2 centreOnScreen(const qv::Node* n) {
    return n->convertToWorldSpace({n->getContentSize().width / 2, n->getContentSize().height / 2});
}

// Where the rewards being watched come from, set by what the player is doing.
enum class Source { Grade, Task, Daily };
// Shared by the whole file, and read when a reward pop-up is first seen. It has to be set before
// the tap that brings the reward and put back to Grade once the pop-up has been recorded, or later
// coins land in the wrong column.
Source g_source = Source::Grade;

}  // namespace

Player::Player(GameHarness& h) : Player(h, Options{}) {}

// The presence of QV_E2E_VERBOSE is enough to switch the notes on, whatever its value, and it
// overrides the options passed in.
Player::Player(GameHarness& h, Options o) : h_(h), o_(o) {
    if (std::getenv("QV_E2E_VERBOSE")) o_.verbose = true;
    // The desktop's stand-in for the phone SDK: videos and ads answer, analytics are
    // written to analytics.jsonl in the data folder.
    SDKInterface::setBackend(std::make_unique<qv::desktop::SimulatedSdk>(h_.dataDir().string()),
                             SdkMode::Simulated);
}

// Layers still being watched hold a reference taken in watchRewards, so it is given back here.
// Flying coins that have not finished by now are not booked.
Player::~Player() {
    for (Watched& w : watched_) w.layer->release();
    SDKInterface::useMode(SdkMode::Jni);
}

// Keeps the first reason, since later failures tend to follow from it; the note still logs each
// one. Returning false lets callers write "return fail(...)".
bool Player::fail(const std::string& why) {
    if (failure_.empty()) failure_ = why;
    note("FAILED: " + why);
    return false;
}

void Player::note(const std::string& line) const {
    if (o_.verbose) std::fprintf(stderr, "[player] %s\n", line.c_str());
}

// Runs one frame at a time so that watchRewards sees the counter on each of them. Running n frames
// in one go would miss short-lived layers and the last value of a climbing counter.
void Player::step(int n) {
    for (int i = 0; i < n; ++i) {
        h_.frames(1);
        watchRewards();
    }
}

// Counts a frame as 0.025 s, so 0.7 s is 28 frames. Rounding matters because the division can come
// out just under 28, and truncation would then drop a frame.
void Player::wait(double seconds) {
    step(int(std::lround(seconds / 0.025)));
}

// Tests the condition before each frame and once more after the last, so a condition that already
// holds costs no frames, and one met on the final frame still counts. With 3 seconds that is up to
// 120 frames. The condition may run many times, which some callers use to store what they found.
bool Player::waitFor(const std::function<bool()>& done, double seconds) {
    int n = int(std::lround(seconds / 0.025));
    for (int i = 0; i < n; ++i) {
        if (done()) return true;
        step();
    }
    return done();
}

// Reward layers sit on the host screen or on one of its pop-ups. A reward pop-up shows its
// amount at once; flying coins show the counter climbing as they land.
void Player::watchRewards() {
    // The host screen is the first child of the running scene. Between screens there may be none,
    // and then just the layers already watched are followed up.
    qv::Scene* s = h_.runningScene();
    qv::Node* host = s && !s->getChildren().empty() ? s->getChildren()[0] : nullptr;
    // Starts watching a reward layer the first time it is met. The same node is offered again on
    // each frame, so everything after the duplicate check happens once per layer.
    auto record = [this](qv::Node* n) {
        auto* fly = dynamic_cast<FlyCoinLayer*>(n);
        auto* popup = dynamic_cast<GetRewardLayers*>(n);
        if (!fly && !popup) return;
        // Comparing addresses is enough because the retain below keeps a watched layer alive, so
        // its address cannot be reused by a new layer in the meantime.
        for (const Watched& w : watched_)
            if (w.layer == n) return;
        // A pop-up's amount is booked at once, and the entry is stored as not flying so that its
        // removal adds nothing more. It stays in the list to prevent a second booking and to let
        // callers wait until watched_ is empty.
        if (popup) {
            auto* label = firstNumberLabel(popup);
            int amount = label ? numberOf(label->getString()) : 0;
            (g_source == Source::Daily ? ledger_.dailyCoins : ledger_.taskCoins) += amount;
            note(qv::format("reward pop-up: +%d", amount));
            n->retain();
            watched_.push_back({n, amount, amount, false, false});
            return;
        }
        // For flying coins the counter's value at first sight is the baseline. The amount is
        // worked out when the layer ends: a counter seen first at 120 and last at 130 books 10.
        auto* label = qv::ui::seekByName<qv::ui::TextBMFont>(fly, "BitmapFontLabel_1_0");
        int v = label ? numberOf(label->getString()) : 0;
        n->retain();
        // The parent has to be looked at now, because a layer that has ended may no longer have
        // one when its coins are booked.
        const bool onPopup =
            dynamic_cast<WinLayer*>(n->getParent()) || dynamic_cast<GetGoldLayer*>(n->getParent());
        watched_.push_back({n, v, v, true, onPopup});
    };
    if (host) {
        // Two levels are searched, the host's children and their children, which covers layers put
        // on the screen itself or directly on a pop-up. Anything nested deeper is not seen.
        for (qv::Node* c : host->getChildren()) {
            record(c);
            for (qv::Node* cc : c->getChildren()) record(cc);
        }
    }
    // The index moves on only when an entry stays; after an erase the next entry has slid into the
    // same place.
    for (size_t i = 0; i < watched_.size();) {
        Watched& w = watched_[i];
        auto* node = static_cast<qv::Node*>(w.layer);
        if (w.flying) {
            // Read before the check for the layer's end, so the value standing when it was removed
            // is still picked up. The reference held makes reading a detached layer possible.
            auto* label = qv::ui::seekByName<qv::ui::TextBMFont>(node, "BitmapFontLabel_1_0");
            if (label) w.last = numberOf(label->getString());
        }
        if (node->getParent() && node->isRunning()) {
            ++i;
            continue;
        }
        // Reward pop-ups were booked when first seen, so just flying coins are added here.
        if (w.flying) {
            int coins = w.last - w.first;
            // A grade step's coins fly on the victory or scene completion pop-up; a task
            // row's on the screen the row is on.
            (w.fromPopup ? ledger_.gradeCoins : ledger_.taskCoins) += coins;
            note(qv::format("flying coins landed: +%d", coins));
        }
        // The reference is given back after the last read of the label and before the entry that
        // holds the pointer is erased.
        w.layer->release();
        watched_.erase(watched_.begin() + long(i));
    }
}

void Player::tap(const qv::Node* node) {
    h_.tap(h_.centreOf(node));
}

// Null whenever another screen is up, so it doubles as the test for being on the home screen.
// Fetch it again after a change of screen instead of keeping the pointer.
OutScene* Player::home() const {
    qv::Scene* s = h_.runningScene();
    return s && !s->getChildren().empty() ? dynamic_cast<OutScene*>(s->getChildren()[0]) : nullptr;
}

// Reads the counter on the current screen, not state::Coin, so that a test can compare the two. It
// gives -1 when there is no label or neither screen is up.
int Player::shownCoins() const {
    if (OutScene* o = home()) {
        auto* l = o->panel() ? qv::ui::seekByName<qv::ui::TextBMFont>(o->panel()->getChildByName("jingbi"),
                                                                      "BitmapFontLabel_1_0")
                             : nullptr;
        return l ? numberOf(l->getString()) : -1;
    }
    if (GameScene* g = h_.gameScene()) return g->coinLabel() ? numberOf(g->coinLabel()->getString()) : -1;
    return -1;
}

// Adds up the "second" field of the bonus events, one JSON object per line. Parsing runs without
// exceptions, so a broken or half-written line yields a non-object and is skipped; a file that
// cannot be opened gives 0.
int Player::analyticsBonus() const {
    std::ifstream in(h_.dataDir() / qv::desktop::SimulatedSdk::kAnalyticsFile);
    int sum = 0;
    for (std::string line; std::getline(in, line);) {
        auto e = nlohmann::json::parse(line, nullptr, false);
        if (e.is_object() && e.value("kind", "") == "bonus") sum += e.value("second", 0);
    }
    return sum;
}

bool Player::boot() {
    h_.launch();
    if (!h_.runUntilLoaded()) return fail("the loading screen did not hand over");
    // The home screen may not exist yet while this polls, hence the null test in front of the
    // child lookup.
    if (!waitFor([this] { return home() && home()->getChildByTag(LAYER_DIFFICULTY); }, 3))
        return fail("no mode selection on the home screen");
    wait(0.7);
    return true;
}

// The check-in pop-up opens by itself when the home screen is built on a new day.
bool Player::handleHomePopups() {
    OutScene* o = home();
    if (!o) return fail("not on the home screen");
    if (o->getChildByTag(LAYER_DAILY)) return collectDaily();
    return true;
}

// Expects the home screen to be up, as handleHomePopups has checked. The prize is not booked here:
// watchRewards does that when the reward pop-up appears.
bool Player::collectDaily() {
    OutScene* o = home();
    auto* daily = dynamic_cast<DailyLayer*>(o->getChildByTag(LAYER_DAILY));
    if (!daily) return fail("no check-in pop-up");
    wait(1.5);  // opening, then the boxes take touches
    // Takes the boxes in turn by the number of check-ins done so far: five check-ins open boxes 1,
    // 2, 3, 1, 2.
    qv::Node* box = daily->find(qv::format("libao_da_39_%d", 1 + ledger_.dailies % 3));
    qv::Node* boxButton = box ? qv::ui::seekByName<qv::Node>(box, "Button_1") : nullptr;
    if (!boxButton) return fail("check-in: no gift box");
    tap(boxButton);
    wait(1.0);
    auto* amount = daily->find<qv::ui::TextBMFont>("BitmapFontLabel_16");
    auto* collect = daily->getCollectButton();
    if (!amount || !collect || !shown(collect)) return fail("check-in: no prize or collect button shown");
    note("check-in box shows " + amount->getString());
    // Set before the tap because the reward pop-up is recorded during the waits that follow, and
    // kept until it has faded. It is reset ahead of the failure test, so a failed check-in does
    // not leave it on Daily.
    g_source = Source::Daily;
    tap(collect);
    bool closed = waitFor([this] { return home() && !home()->getChildByTag(LAYER_DAILY); }, 6);
    wait(0.8);  // the reward pop-up fades
    g_source = Source::Grade;
    if (!closed) return fail("check-in: the pop-up did not close");
    ++ledger_.dailies;
    return true;
}

// The task screen's rows that show a reward waiting, collected one by one as long as they
// are in the part of the list on screen; then the screen is closed with its button.
bool Player::collectOnTaskScreen(qv::Node* parent, int tag) {
    auto* screen = dynamic_cast<TaskLayer*>(parent->getChildByTag(tag));
    if (!screen) return fail("the task screen did not open");
    wait(1.8);
    g_source = Source::Task;
    // At most ten rows are collected, which also ends the loop if a row keeps looking collectable.
    // The list, its corners and the rows are looked up afresh each round, so no row pointer
    // outlives a collection.
    for (int n = 0; n < 10; ++n) {
        qv::ui::ScrollView* list = screen->getList();
        if (!list) break;
        const qv::Vec2 lo = list->convertToWorldSpace({0, 0});
        const qv::Vec2 hi =
            list->convertToWorldSpace({list->getContentSize().width, list->getContentSize().height});
        Task* row = nullptr;
        // Depth-first search that stops at the first row found and does not go inside a Task. It
        // is a std::function because it has to call itself.
        std::function<void(qv::Node*)> seek = [&](qv::Node* node) {
            for (qv::Node* c : node->getChildren()) {
                if (row) return;
                auto* t = dynamic_cast<Task*>(c);
                if (t && t->look() == Task::Look::Collectable && t->panel() && shown(t->panel())) {
                    const qv::Vec2 at = h_.centreOf(t->panel());
                    // The row's centre must lie more than 20 units inside the upper and lower
                    // edges, so that the tap lands on a part of the row that is visible. Rows
                    // beyond that are left alone, as the list is not scrolled here.
                    if (at.y > lo.y + 20 && at.y < hi.y - 20) row = t;
                }
                if (!t) seek(c);
            }
        };
        seek(list);
        if (!row) break;
        tap(row->panel());
        wait(4.0);  // the reward pop-up shows its coins for three seconds, then fades
        ++ledger_.tasks;
        note("collected a row on the task screen");
    }
    g_source = Source::Grade;
    // With no close button nothing is tapped, and the wait below then reports that the screen
    // stayed open.
    if (qv::ui::Button* close = screen->getCloseButton()) tap(close);
    if (!waitFor([&] { return parent->getChildByTag(tag) == nullptr; }, 3))
        return fail("the task screen did not close");
    wait(0.3);
    return true;
}

// From whatever the home screen shows to the level selection of (mode, scene).
bool Player::openScene(Difficulty mode, int scene) {
    if (!handleHomePopups()) return false;
    // Not null here, since handleHomePopups succeeds only on the home screen. The steps below
    // switch layers within that screen, so the pointer is used to the end.
    OutScene* o = home();
    if (o->getChildByTag(LAYER_LEVELS)) {
        // A level selection left open (the player came back from a level): the back key
        // returns to the mode selection.
        h_.key(qv::KeyCode::BACK);
        if (!waitFor([this] { return home()->getChildByTag(LAYER_DIFFICULTY) != nullptr; }, 3))
            return fail("home: the back key did not bring the mode selection");
        wait(0.7);
    }
    // A scene selection already open for the wanted mode is used as it is. For another mode the
    // run goes back to the modes, and clearing the pointer sends it through the mode entry below.
    auto* scenes = dynamic_cast<DifficultyLevel*>(o->getChildByTag(LAYER_SCENES));
    if (scenes && scenes->mode() != mode) {
        // Back to the modes with the home screen's own button.
        qv::Node* modes = o->panel() ? o->panel()->getChildByName("Button_2") : nullptr;
        if (!modes) return fail("home: no modes button");
        tap(modes);
        if (!waitFor([this] { return home()->getChildByTag(LAYER_DIFFICULTY) != nullptr; }, 4))
            return fail("home: the mode selection did not come back");
        wait(0.7);
        scenes = nullptr;
    }
    // A red point on the achievements button: a reward is waiting there.
    if (qv::Node* achievements = o->panel() ? o->panel()->getChildByName("Button_2_0") : nullptr) {
        qv::Node* dot = achievements->getChildByName("redPoint_19");
        if (o_.collectTasks && dot && shown(dot)) {
            tap(achievements);
            if (!collectOnTaskScreen(o, LAYER_ACHIEVEMENTS)) return false;
        }
    }
    if (!scenes) {
        auto* modes = dynamic_cast<DifficultyLayer*>(o->getChildByTag(LAYER_DIFFICULTY));
        if (!modes) return fail("home: neither mode nor scene selection shown");
        // The daily tasks' red point: a task's coins are waiting.
        if (o_.collectTasks && modes->redPoint() && shown(modes->redPoint()) && modes->dailyTasksButton()) {
            tap(modes->dailyTasksButton());
            if (!collectOnTaskScreen(modes, 10)) return false;
        }
        // Modes and scenes count from 0 in the code but from 1 in the node names: Hard is 2 and
        // its entry is "mode3", while scene 0 is "changji1".
        qv::Node* entry = modes->find(qv::format("mode%d", int(mode) + 1));
        if (!entry) return fail("mode selection: no entry for " + std::string(kModeNames[mode]));
        tap(entry);
        if (!waitFor([this] { return home()->getChildByTag(LAYER_SCENES) != nullptr; }, 3))
            return fail(std::string("mode selection: ") + kModeNames[mode] + " did not open its scenes");
        scenes = dynamic_cast<DifficultyLevel*>(home()->getChildByTag(LAYER_SCENES));
        wait(1.0);
    }
    // Checked before the scene is tapped, so that an unlock pop-up is named as the cause and not
    // the level selection failing to open.
    if (home()->getChildByTag(LAYER_UNLOCK)) return fail("an unlock pop-up is in the way");
    // The scene must be one the list offers: open, not locked.
    if (std::string(DifficultyLevel::badgePicture(mode, scene)).find("suo") != std::string::npos)
        return fail(qv::format("%s scene %d is locked", kModeNames[mode], scene + 1));
    qv::Node* entry = scenes->find(qv::format("changji%d", scene + 1));
    if (!entry) return fail("scene selection: no scene entry");
    tap(entry);
    if (!waitFor([this] { return home() && home()->getChildByTag(LAYER_LEVELS) != nullptr; }, 3))
        return fail("scene selection: the level selection did not open");
    wait(1.6);
    return true;
}

// Touches a level's button in the list, scrolling the list with the finger first when the
// button is outside the part of the list on screen.
bool Player::startLevel(LevelLayer* list, int level) {
    qv::Node* cell = list->cell(level);
    if (!cell) return fail(qv::format("level selection: no cell for level %d", level));
    auto* next = qv::ui::seekByName<qv::ui::Button>(cell, "Button_2");
    auto* done = qv::ui::seekByName<qv::ui::Button>(cell, "Button_1");
    // Button_2 is preferred when visible, then Button_1. A cell showing neither is a level the
    // list does not offer, and the run must not force its way in.
    qv::Node* button = next && next->isVisible() ? next : done && done->isVisible() ? done : nullptr;
    if (!button) return fail(qv::format("level selection: level %d is not offered", level));
    qv::ui::ScrollView* view = list->scrollView();
    const qv::Vec2 lo = view->convertToWorldSpace({0, 0});
    const qv::Vec2 hi =
        view->convertToWorldSpace({view->getContentSize().width, view->getContentSize().height});
    // Each try measures first and drags only if the button is within 70 units of an edge or
    // outside. In a view from 0 to 1000, a button at -1200 needs 1700 to reach the middle, is
    // moved by 800 to -400 and then by 800 to 400, where the loop stops.
    for (int tries = 0; tries < 6; ++tries) {
        const float y = centreOnScreen(button).y;
        const float margin = 70;
        if (y >= lo.y + margin && y <= hi.y - margin) break;
        // Drag the list by the distance to the middle of the view, slowly (no inertia).
        const float mid = (lo.y + hi.y) / 2;
        float dy = std::clamp(mid - y, -(hi.y - lo.y) * 0.8f, (hi.y - lo.y) * 0.8f);
        const float x = (lo.x + hi.x) / 2 + 35;  // between two columns of buttons
        // The finger starts 60 units inside the edge it moves away from. With the drag capped at
        // 80% of the height it also ends inside the view: from 60 up to 860 in a view of 1000.
        const float from = dy > 0 ? lo.y + 60 : hi.y - 60;
        h_.drag({x, from}, {x, from + dy}, 1.0);
        wait(0.3);
        // The button's place is measured again once the list has come to rest; a position read
        // while it scrolls would be out of date by the tap.
        waitFor([view] { return !view->isAutoScrolling(); }, 3);
    }
    // Without the margin this time: a button near either end of the list may be unable to move
    // further in, yet can still be tapped where it is.
    const float y = centreOnScreen(button).y;
    if (y < lo.y || y > hi.y)
        return fail(qv::format("level selection: level %d cannot be scrolled to", level));
    tap(button);
    // Asks for both the game screen and the absence of the home screen, so the level does not
    // count as started halfway through the change.
    if (!waitFor([this] { return h_.gameScene() != nullptr && !home(); }, 3))
        return fail(qv::format("level %d did not start", level));
    wait(1.2);
    return true;
}

// Loads a scene's levels on first use and keeps them, so the returned pointer stays good while the
// Player lives. Null means either a load failure, already recorded, or no level with that number,
// which the caller reports.
const levelkit::Level* Player::kitLevel(Difficulty mode, int scene, int level) {
    // One key per scene: mode 2, scene 3 is 23. This stays unique as long as a mode has no more
    // than ten scenes.
    auto& levels = kit_[int(mode) * 10 + scene];
    if (levels.empty()) {
        std::string error;
        auto loaded =
            levelkit::loadScene(std::string(QV_SOURCE_DIR) + "/assets/xml", int(mode), scene + 1, error);
        if (!loaded) {
            fail("level kit: " + error);
            return nullptr;
        }
        levels = std::move(*loaded);
    }
    for (const levelkit::Level& l : levels)
        if (l.number == level) return &l;
    return nullptr;
}

// Each piece dragged from the tray onto the place the kit's solver found for it.
bool Player::solveLevel() {
    GameScene* g = h_.gameScene();
    if (!g || !g->board()) return fail("no board on the game screen");
    const levelkit::Level* level = kitLevel(g->difficulty(), g->sceneIndex(), g->levelNumber());
    if (!level) return fail("the level kit has no such level");
    const auto pieces = level->pieceCells();
    levelkit::Solver solver(level->openMask(), pieces);
    levelkit::SolveResult cover = solver.count(1);
    // The size is checked because the loop below takes cover.first[i] as the cells of tray piece
    // i.
    if (cover.solutions == 0 || cover.first.size() != level->tray.size())
        return fail("the solver finds no cover");
    // A working copy of the free cells. Each placed piece is taken out of it, so the next
    // footprint is worked out against what is still open.
    rules::BoardMask open = level->openMask();
    BlockGame* board = g->board();
    for (size_t i = 0; i < level->tray.size(); ++i) {
        const rules::TrayPiece& piece = level->tray[i];
        const rules::BoardMask want = cover.first[i];
        std::optional<rules::GridPos> target;
        // The solver tells which cells a piece covers, not where to put it down. Cells inside that
        // area are tried as the anchor until the piece's footprint from there is exactly the
        // wanted mask; a piece of four cells has at most four candidates.
        for (const rules::LevelCell& c : level->board) {
            if (!(rules::boardMaskOf(c.pos) & want)) continue;
            if (rules::footprintMask(piece.cells, c.pos, open) == want) {
                target = c.pos;
                break;
            }
        }
        if (!target) return fail(qv::format("no anchor cell for piece %d", piece.colour));
        MoveBox* anchor = board->pieceCell(piece.colour, 0);
        if (!anchor) return fail("a piece is missing from the tray");
        // The piece is picked up by its cell 0, but the drag does not simply end on the target
        // cell: fingerFor turns the cell's position into the point where the finger has to let go.
        const qv::Vec2 finger =
            BoardFixture::fingerFor(board, piece.colour, board->state().cell(*target)->position);
        h_.drag(centreOnScreen(anchor), finger, 0.25);
        open &= ~want;
    }
    // The drags themselves report nothing, so the board's own state is the proof that the pieces
    // were accepted.
    if (!board->state().allFilled()) return fail("the board is not full after every piece");
    return true;
}

// A teaser row that shows its reward waiting is collected, as a player would.
bool Player::collectTeaser(qv::Node* rowHost) {
    if (!rowHost) return true;
    for (qv::Node* c : rowHost->getChildren()) {
        auto* row = dynamic_cast<Task*>(c);
        if (!row || row->look() != Task::Look::Collectable || !row->panel()) continue;
        // This matters for a reward pop-up; flying coins are sorted by the layer they fly on. The
        // wait for watched_ to empty makes sure the coins are booked before the run moves on.
        g_source = Source::Task;
        tap(row->panel());
        wait(2.2);  // the coins fly to the counter
        waitFor([this] { return watched_.empty(); }, 4);
        g_source = Source::Grade;
        ++ledger_.tasks;
        note("collected a teaser row");
        return true;
    }
    return true;
}

// NextLevel means the run is still on the game screen, Home that it has left through the last
// level's pop-up, and Failed that a reason has been recorded. The game screen must be up, with its
// level just solved.
Player::After Player::finishLevel(bool lastOfRun) {
    GameScene* g = h_.gameScene();
    if (!g) {
        fail("no game screen");
        return After::Failed;
    }
    // Taken now because the same game screen changes its number when the next level loads, and the
    // checks below compare with the level just won.
    const int level = g->levelNumber();
    // The pop-up that follows the level, two seconds after the last cell.
    qv::Node* popup = nullptr;
    waitFor(
        [&] {
            for (qv::Node* c : g->getChildren())
                if (dynamic_cast<WinLayer*>(c) || dynamic_cast<GetGoldLayer*>(c) ||
                    dynamic_cast<RateLayer*>(c))
                    popup = c;
            return popup != nullptr;
        },
        5);
    // The rating comes ahead of the victory pop-up. Clearing popup drops the closed layer; if no
    // WinLayer follows, both branches below are passed over and the failure at the end applies.
    if (auto* rate = dynamic_cast<RateLayer*>(popup)) {
        ++ratings_;
        note("rating pop-up: closed with its close button");
        wait(1.3);
        qv::Node* close = rate->find("Button_16");
        if (!close) {
            fail("rating: no close button");
            return After::Failed;
        }
        tap(close);
        popup = nullptr;
        waitFor(
            [&] {
                for (qv::Node* c : g->getChildren())
                    if (dynamic_cast<WinLayer*>(c)) popup = c;
                return popup != nullptr;
            },
            4);
    }
    if (auto* win = dynamic_cast<WinLayer*>(popup)) {
        qv::Node* area = win->find("chengjiu");
        auto* gradeLabel =
            area ? dynamic_cast<qv::ui::TextBMFont*>(area->getChildByName("BitmapFontLabel_1_0_0")) : nullptr;
        // The grade is read before the stars are counted in and again afterwards, so the rise is
        // the one the player sees: 12 then 13 counts as one. A missing label gives -1 and counts
        // as no rise.
        const int before = gradeLabel ? numberOf(gradeLabel->getString()) : -1;
        wait(1.0);
        waitFor([&] { return win->starsToCount() <= 0 && !win->isBlockingTouches() && watched_.empty(); },
                10);
        const int after = gradeLabel ? numberOf(gradeLabel->getString()) : -1;
        if (after > before && before >= 0) {
            ledger_.gradeRises += after - before;
            note(qv::format("victory: grade %d -> %d", before, after));
            // The grade step's coins fly in half a second after the bar fills.
            wait(1.0);
            waitFor([&] { return watched_.empty(); }, 4);
        }
        // Remembered for the scene completion pop-up, which is read once and has no earlier value
        // of its own to compare with.
        if (after >= 0) shownGrade_ = after;
        if (o_.collectTasks) collectTeaser(win->find("dershikexingxing_0_0"));
        qv::Node* next = win->find("Button_8");
        if (!next) {
            fail("victory: no next button");
            return After::Failed;
        }
        // The next button is left untouched and the victory pop-up stays open, which is what
        // playScene looks for when it leaves with the back key.
        if (lastOfRun && level < 50) return After::NextLevel;  // the caller leaves from here
        tap(next);
        if (level < 50) {
            // The number must have moved on by one and the victory pop-up be gone; otherwise the
            // solver would start on a board that is still changing.
            if (!waitFor(
                    [&] {
                        return g->board() && g->levelNumber() == level + 1 &&
                               !g->getChildByTag(gametag::kWin);
                    },
                    4)) {
                fail("victory: the next level did not load");
                return After::Failed;
            }
            wait(0.4);
            return After::NextLevel;
        }
        // The result is not tested here: playScene goes on to handleHomePopups, which fails if the
        // home screen did not come up.
        waitFor([this] { return home() != nullptr; }, 3);
        wait(0.3);
        return After::Home;
    }
    if (auto* gold = dynamic_cast<GetGoldLayer*>(popup)) {
        wait(2.8);  // opening, then 10 coins fly in 1 s later when the grade rose
        waitFor([this] { return watched_.empty(); }, 4);
        qv::Node* badge = gold->find("dengjihenxian_1");
        auto* gradeLabel =
            badge ? dynamic_cast<qv::ui::TextBMFont*>(badge->getChildByName("BitmapFontLabel_1_0_0"))
                  : nullptr;
        const int after = gradeLabel ? numberOf(gradeLabel->getString()) : -1;
        // Compared with the last grade a victory or completion pop-up showed, so a rise already
        // counted on a victory is not counted again.
        if (after > shownGrade_) {
            ledger_.gradeRises += after - shownGrade_;
            note(qv::format("scene completion: grade %d -> %d", shownGrade_, after));
        }
        if (after >= 0) shownGrade_ = after;
        // The clock moves on a day before the tap that builds the home screen, since the check-in
        // looks at the date at that moment. Doing it later would leave the new day without its
        // pop-up.
        if (o_.turnDayPerScene) qv::Calendar::getInstance().advance(24 * 3600);
        qv::Node* next = gold->find("Button_8");
        if (!next) {
            fail("scene completion: no next button");
            return After::Failed;
        }
        tap(next);
        if (!waitFor([this] { return home() != nullptr; }, 3)) {
            fail("scene completion: no home screen");
            return After::Failed;
        }
        wait(0.3);
        return After::Home;
    }
    fail(qv::format("level %d: no pop-up after the win", level));
    return After::Failed;
}

// Plays the levels in the given order. Neighbours such as 1, 2, 3 run on through the next button;
// other jumps go back through the level list. An empty list succeeds without touching the game.
bool Player::playScene(Difficulty mode, int scene, const std::vector<int>& levels) {
    if (levels.empty()) return true;
    if (!openScene(mode, scene)) return false;
    auto* list = dynamic_cast<LevelLayer*>(home()->getChildByTag(LAYER_LEVELS));
    if (!list) return fail("no level selection");
    if (!startLevel(list, levels.front())) return false;
    for (size_t i = 0; i < levels.size(); ++i) {
        GameScene* g = h_.gameScene();
        if (!g) return fail("no game screen");
        // For levels 1 and 3, winning 1 loads level 2, so the run leaves it unplayed and picks 3
        // from the list.
        if (g->levelNumber() != levels[i]) {
            // The next level the run wants is not the one that follows: leave and pick it.
            h_.key(qv::KeyCode::BACK);
            if (!waitFor([this] { return home() && home()->getChildByTag(LAYER_LEVELS); }, 4))
                return fail("the back key did not lead to the level selection");
            wait(1.6);
            list = dynamic_cast<LevelLayer*>(home()->getChildByTag(LAYER_LEVELS));
            if (!list || !startLevel(list, levels[i])) return false;
            g = h_.gameScene();
        }
        note(qv::format("%s %d-%d (frame %ld, coins %d)", kModeNames[mode], scene + 1, levels[i],
                        h_.frameCount(), state::Coin.get()));
        if (!solveLevel()) return false;
        ++levelsPlayed_;
        const bool last = i + 1 == levels.size();
        After a = finishLevel(last);
        if (a == After::Failed) return false;
        // Home is right only after the last level asked for, and a check-in that opened there is
        // collected before returning.
        if (a == After::Home) return last ? handleHomePopups() : fail("left for home before the last level");
        if (last) {
            // Leave the level as a player does: the back key, to the level selection.
            GameScene* now = h_.gameScene();
            // An open victory pop-up shows that finishLevel stopped short of the next button. The
            // level list this leads to may stay open, as openScene knows how to leave it.
            if (now && now->getChildByTag(gametag::kWin)) {
                h_.key(qv::KeyCode::BACK);
                waitFor([this] { return home() != nullptr; }, 4);
                wait(1.6);
            }
        }
    }
    return true;
}

// Gives the first scene in mode order, then scene order, that is neither locked nor finished. The
// badge is asked for anew on each call, so a scene opened by a rise in grade is picked up.
std::optional<std::pair<Difficulty, int>> Player::nextOfferedScene() const {
    for (int m = 0; m < 4; ++m)
        for (int s = 0; s < 5; ++s) {
            const std::string badge = DifficultyLevel::badgePicture(m, s);
            if (badge.find("suo") != std::string::npos) continue;         // locked
            if (badge.find("jiangpai03") != std::string::npos) continue;  // finished
            return std::make_pair(Difficulty(m), s);
        }
    return std::nullopt;
}

// A maxLevels of 0 means no limit. True means the run ended without a failure, which includes
// stopping at the limit or with scenes still locked; those are listed in findings_.
bool Player::playAll(int maxLevels) {
    while (auto next = nextOfferedScene()) {
        auto [mode, scene] = *next;
        // Continue where the scene stands: the level the list offers next, to 50.
        const int progress = state::sceneProgress(mode, scene).get();
        std::vector<int> levels;
        // With progress 12, a limit of 20 and 5 levels played, this collects 15 levels, 13 to 27.
        for (int l = progress + 1; l <= 50; ++l) {
            if (maxLevels && levelsPlayed_ + int(levels.size()) >= maxLevels) break;
            levels.push_back(l);
        }
        // Nothing to add means the limit is used up or the scene already stands at 50. Returning
        // here keeps the loop from being offered the same scene forever.
        if (levels.empty()) return true;
        std::fprintf(stderr, "[player] %s scene %d: levels %d-%d (played so far %d, coins %d)\n",
                     kModeNames[mode], scene + 1, levels.front(), levels.back(), levelsPlayed_,
                     ledger_.total());
        if (!playScene(mode, scene, levels)) return false;
        if (maxLevels && levelsPlayed_ >= maxLevels) return true;
    }
    // Nothing offered: every scene finished, or the rest needs coins.
    for (int m = 0; m < 4; ++m)
        for (int s = 0; s < 5; ++s)
            if (std::string(DifficultyLevel::badgePicture(m, s)).find("suo") != std::string::npos)
                findings_.push_back(
                    qv::format("%s scene %d stays locked without coins", kModeNames[m], s + 1));
    return true;
}

}  // namespace e2e

namespace e2e {

// Three accounts have to agree: the stored coins, what the screens paid, and the analytics. It
// suits a store that began without coins, since the ledger starts with the run. An empty list
// means no mismatch was found.
std::vector<std::string> coinProblems(const Player& p) {
    std::vector<std::string> out;
    const Ledger& l = p.ledger();
    if (state::Coin.get() != l.total())
        out.push_back(qv::format(
            "stored coins %d, but the screens paid %d (grade %d + tasks %d + check-in %d - prices %d)",
            state::Coin.get(), l.total(), l.gradeCoins, l.taskCoins, l.dailyCoins, l.prices));
    // Each grade step pays 10 coins, so four rises must come with 40. The two numbers are gathered
    // separately, one from the grade labels and one from the coin counter.
    if (l.gradeCoins != 10 * l.gradeRises)
        out.push_back(qv::format("%d grade steps filled on screen but %d grade coins flew", l.gradeRises,
                                 l.gradeCoins));
    // Coins for grade steps are left out, as the bonus events are compared with tasks and
    // check-ins alone.
    if (p.analyticsBonus() != l.taskCoins + l.dailyCoins)
        out.push_back(
            qv::format("analytics report %d bonus coins, the screens paid %d for tasks and check-ins",
                       p.analyticsBonus(), l.taskCoins + l.dailyCoins));
    return out;
}

// Meant for a run that finished all 20 scenes; after a partial run it lists each scene that is not
// at 50.
std::vector<std::string> wholeGameProblems(const Player& p) {
    std::vector<std::string> out = coinProblems(p);
    int gold = 0;
    for (int m = 0; m < 4; ++m)
        for (int s = 0; s < 5; ++s) {
            if (int v = state::sceneProgress(m, s).get(); v != 50)
                out.push_back(qv::format("%s scene %d: progress %d", kModeNames[m], s + 1, v));
            if (state::sceneMedal(m, s).get()) ++gold;
            if (state::sceneLocked(m, s).get())
                out.push_back(qv::format("%s scene %d is still locked", kModeNames[m], s + 1));
        }
    if (gold != 20) out.push_back(qv::format("%d Gold medals, not 20", gold));
    // With 1, 1, 2 and 3 stars a level by mode, and 5 scenes of 50 levels in each, the sum is 250
    // * 7 = 1750.
    if (state::Star_Number.get() != 1750)
        out.push_back(qv::format("%d stars, not 1750", state::Star_Number.get()));
    if (state::User_Grade.get() != 45) out.push_back(qv::format("grade %d, not 45", state::User_Grade.get()));
    if (p.ledger().prices != 0) out.push_back("the run paid for something");
    return out;
}

}  // namespace e2e
