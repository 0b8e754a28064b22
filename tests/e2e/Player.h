// A player for the whole game: it starts the app on a fresh data folder and goes where a
// player goes, by touches at the on-screen positions of the buttons it sees: the mode,
// scene and level selections, each level solved by dragging its pieces from the tray
// (the covers come from the level kit's solver), and every pop-up on the way handled as a
// player would (victory, scene completion, rating, the daily check-in, collectable task
// rows). It only ever picks what the game offers and never buys anything.
//
// Every coin it sees paid (the amount on a reward pop-up, the counter of flying coins
// landing) goes into a ledger; at the end the store must hold exactly that.
//
//   GameHarness h;
//   Player p(h);
//   p.boot();
//   p.playScene(Easy, 0, {1, 2, 3});
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Classes/block/puzzle/rules/Difficulty.h"
#include "tests/support/GameHarness.h"
#include "tools/levelkit/Level.h"

namespace qv {
class Node;
class Ref;
}  // namespace qv
class OutScene;
class LevelLayer;

namespace e2e {

// Coins as the screens showed them being paid, by where they came from.
struct Ledger {
    int gradeCoins = 0;  // flying coins of a filled grade step (victory, scene completion)
    int taskCoins = 0;   // a collected task or achievement row
    int dailyCoins = 0;  // the daily check-in
    int prices = 0;      // coins spent (the run never buys: stays 0)
    int gradeRises = 0;  // grade steps shown filling
    int dailies = 0;     // check-ins collected
    int tasks = 0;       // rows collected
    [[nodiscard]] int total() const { return gradeCoins + taskCoins + dailyCoins - prices; }
};

class Player {
public:
    struct Options {
        bool verbose = false;
        // Turn the calendar by a day before leaving each finished scene (the check-in and
        // the daily tasks come back on the home screen).
        bool turnDayPerScene = true;
        // Collect a collectable teaser row on the victory screen.
        bool collectTasks = true;
    };
    explicit Player(GameHarness& h);
    Player(GameHarness& h, Options o);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Launches the app and waits for the home screen with its mode selection.
    bool boot();

    // Goes from the home screen to scene `scene` of `mode` and plays `levels` in order,
    // each the level the level selection offers next; level 50 ends on the home screen
    // (its scene selection), any other last level leaves with the back key. False, with
    // failure() saying why, when something a player needs is not there.
    bool playScene(Difficulty mode, int scene, const std::vector<int>& levels);
    // Plays the whole game: always the first scene offered that is not finished, mode by
    // mode, until none is left. `maxLevels` (0: no limit) stops early.
    bool playAll(int maxLevels = 0);

    // The scenes a player can still enter without coins and has not finished.
    [[nodiscard]] std::optional<std::pair<Difficulty, int>> nextOfferedScene() const;

    [[nodiscard]] const Ledger& ledger() const { return ledger_; }
    [[nodiscard]] const std::string& failure() const { return failure_; }
    [[nodiscard]] int levelsPlayed() const { return levelsPlayed_; }
    [[nodiscard]] int ratings() const { return ratings_; }
    [[nodiscard]] const std::vector<std::string>& findings() const { return findings_; }
    // The coin counter the current screen shows, or -1.
    [[nodiscard]] int shownCoins() const;
    // Sum of the "bonus" analytics events in analytics.jsonl (coins the Java side heard of).
    [[nodiscard]] int analyticsBonus() const;

private:
    bool fail(const std::string& why);
    void note(const std::string& line) const;

    // One frame, with the rewards on screen watched.
    void step(int n = 1);
    void wait(double seconds);
    // Runs frames until `done` holds (at most `seconds`); false on timeout.
    bool waitFor(const std::function<bool()>& done, double seconds);
    void watchRewards();
    void tap(const qv::Node* node);

    [[nodiscard]] OutScene* home() const;
    bool handleHomePopups();
    bool collectDaily();
    bool openScene(Difficulty mode, int scene);
    bool startLevel(LevelLayer* list, int level);
    bool solveLevel();
    enum class After { NextLevel, Home, Failed };
    After finishLevel(bool lastOfRun);
    bool collectTeaser(qv::Node* rowHost);
    bool collectOnTaskScreen(qv::Node* parent, int tag);
    const levelkit::Level* kitLevel(Difficulty mode, int scene, int level);

    GameHarness& h_;
    Options o_;
    Ledger ledger_;
    std::string failure_;
    int levelsPlayed_ = 0;
    int ratings_ = 0;
    int shownGrade_ = 0;
    std::vector<std::string> findings_;
    std::map<int, std::vector<levelkit::Level>> kit_;  // mode * 10 + scene
    // Reward layers on screen, retained while watched: the last counter each showed.
    struct Watched {
        qv::Ref* layer;
        int first;
        int last;
        bool flying;
        bool fromPopup;
    };
    std::vector<Watched> watched_;
    std::set<const qv::Node*> seen_;
};

}  // namespace e2e

namespace e2e {

// What the store must hold after a whole game, checked against the ledger; an empty list
// when everything is as it must be.
[[nodiscard]] std::vector<std::string> wholeGameProblems(const Player& p);
// The store's coin total against the ledger and the analytics (task and check-in coins
// are reported to the Java side; grade coins are not).
[[nodiscard]] std::vector<std::string> coinProblems(const Player& p);

}  // namespace e2e
