// The cost of starting a level (reading and parsing both files, building board and tray)
// on the largest committed level, and of the drag's candidate search for one touch-moved
// on the largest board.
#include <benchmark/benchmark.h>

#include "Classes/block/puzzle/GameScene.h"
#include "Classes/block/puzzle/MoveBox.h"
#include "Classes/block/puzzle/rules/LevelFile.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "tests/support/GameHarness.h"

namespace {

// The level with the most board cells among all committed levels.
struct Largest {
    int mode = 0, scene = 0, level = 1, cells = 0;
};

Largest findLargest() {
    Largest best;
    for (int m = 0; m < 4; ++m)
        for (int s = 0; s < 5; ++s) {
            auto text = qv::FileUtils::getInstance().getStringFromFile(rules::boardFilePath(m, s + 1));
            if (!text) continue;
            auto file = rules::parseLevelFile(*text, "board");
            if (!file.ok()) continue;
            for (const auto& e : file.file->elements) {
                int cells = int(rules::elementCells(e, rules::ElementKind::Board).size());
                if (cells > best.cells) best = {m, s, e.level(), cells};
            }
        }
    return best;
}

void BM_ShowMapLargestLevel(benchmark::State& st) {
    GameHarness h;
    Largest big = findLargest();
    GameScene* g = h.openLevel(Difficulty(big.mode), big.scene, big.level);
    if (!g || !g->board()) {
        st.SkipWithError("the largest level did not load");
        return;
    }
    for (auto _ : st) {
        g->ShowMap();
        benchmark::DoNotOptimize(g->board());
        st.PauseTiming();
        h.frames(1);  // lets the replaced board go, as the next frame does in the game
        st.ResumeTiming();
    }
    st.SetLabel(std::to_string(big.cells) + " cells, " + rules::modeFolderName(big.mode) + " " +
                std::to_string(big.scene + 1) + "-" + std::to_string(big.level));
}
BENCHMARK(BM_ShowMapLargestLevel)->Unit(benchmark::kMicrosecond);

void BM_DragCandidateSearch(benchmark::State& st) {
    GameHarness h;
    Largest big = findLargest();
    GameScene* g = h.openLevel(Difficulty(big.mode), big.scene, big.level);
    if (!g || !g->board()) {
        st.SkipWithError("the largest level did not load");
        return;
    }
    BlockGame* board = g->board();
    // Pick up the largest piece and hold it over the middle of the board.
    int colour = board->state().trayColors()[0];
    MoveBox* cell = board->pieceCell(colour, 0);
    qv::Vec2 start =
        cell->convertToWorldSpace({cell->getContentSize().width / 2, cell->getContentSize().height / 2});
    auto* d = qv::Director::getInstance()->getEventDispatcher();
    d->handleTouchBegan(0, start);
    if (!board->currentBox()) {
        st.SkipWithError("the piece was not picked up");
        return;
    }
    qv::Vec2 over(400, 0.75f * h.visibleSize().height - 200);
    float wiggle = 0;
    for (auto _ : st) {
        wiggle = wiggle > 20 ? 0 : wiggle + 1;
        d->handleTouchMoved(0, over + qv::Vec2(wiggle, 0));
    }
    d->handleTouchEnded(0, over);
}
BENCHMARK(BM_DragCandidateSearch)->Unit(benchmark::kMicrosecond);

}  // namespace
