// The whole game played through its screens from a fresh data folder, as one command:
//
//   build/tests/e2e/full_game --all            every level of every scene, then the final check
//   build/tests/e2e/full_game --levels 120     the first 120 levels only (no final check)
//   options: --verbose (every step), --keep DIR (the data folder to use and keep)
//
// Exit status 0 when the run ended with the store exactly as a finished game must hold it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Classes/block/frame/StoredState.h"
#include "tests/e2e/Player.h"

int main(int argc, char** argv) {
    int maxLevels = 0;
    bool verbose = false;
    GameHarness::Options ho;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--all") {
            maxLevels = 0;
        } else if (a == "--levels" && i + 1 < argc) {
            maxLevels = std::atoi(argv[++i]);
        } else if (a == "--verbose") {
            verbose = true;
        } else if (a == "--keep" && i + 1 < argc) {
            ho.dataDir = argv[++i];
            ho.keepDataDir = true;
        } else {
            std::fprintf(stderr, "usage: full_game [--all | --levels N] [--verbose] [--keep DIR]\n");
            return 2;
        }
    }
    const auto t0 = std::chrono::steady_clock::now();
    GameHarness h(ho);
    e2e::Player::Options po;
    po.verbose = verbose;
    e2e::Player p(h, po);
    bool ok = p.boot() && p.playAll(maxLevels);
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const e2e::Ledger& l = p.ledger();
    std::printf("levels played: %d, rating pop-ups: %d, check-ins: %d, task rows collected: %d\n",
                p.levelsPlayed(), p.ratings(), l.dailies, l.tasks);
    std::printf(
        "coins paid on screen: %d (grade %d in %d steps, tasks %d, check-ins %d, prices %d); stored %d; "
        "analytics bonus %d\n",
        l.total(), l.gradeCoins, l.gradeRises, l.taskCoins, l.dailyCoins, l.prices, state::Coin.get(),
        p.analyticsBonus());
    std::printf("stars %d, grade %d\n", state::Star_Number.get(), state::User_Grade.get());
    for (const std::string& f : p.findings()) std::printf("finding: %s\n", f.c_str());
    if (!ok) std::printf("run stopped: %s\n", p.failure().c_str());
    std::vector<std::string> problems = maxLevels ? e2e::coinProblems(p) : e2e::wholeGameProblems(p);
    for (const std::string& s : problems) std::printf("wrong: %s\n", s.c_str());
    ok = ok && problems.empty();
    std::printf("%s in %.1f s (%.0f s of game time)\n", ok ? "PASSED" : "FAILED", secs,
                double(h.frameCount()) * 0.025);
    return ok ? 0 : 1;
}
